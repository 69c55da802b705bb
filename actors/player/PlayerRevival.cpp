/*
 * Runs one fall as a routine: BeginRevival stores the damage and starts RevivalActionIE, which
 * poses the character and then waits for SelectRevival or CancelRevival to write
 * _revivalInputState. Accepting spends the item and gives health back; otherwise the stored damage
 * goes out through DeadEvent. Update works beside the routine, moving the grey effect towards the
 * value the routine last set. Init has to come first, because BeginRevival refuses to start
 * without a controlled humanoid.
 */
#include "actors/player/PlayerRevival.h"

#include <algorithm>

#include "actors/cameras/MainCamera.h"
#include "actors/player/PlayerHealth.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidMotionNav.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Shelter.h"
#include "combat/damage/IHealth.h"
#include "combat/effects/GreyScaleEffect.h"
#include "frame/player/PlayerEquipmentData.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

bool PlayerRevival::CanRevival() const {
    ItemDataSO* item = ItemForRevival.Get();
    return RevivalEnabled && item && PlayerEquipmentData::GetItemCount(item->Key) >= ItemCount;
}

void PlayerRevival::BeginRevival(DamageData damage) {
    if (!_controlled) {
        Log::Error("Not initialized");
        return;
    }
    // A second fall replaces a flow still running, so its routine and grey effect go before the
    // new ones are made.
    StopRoutine(_flow);
    RemoveGreyScale();
    _damageDataBuffer = damage;
    _flow = StartRoutine(RevivalActionIE());
}

void PlayerRevival::SelectRevival() {
    if (!_revivalAction) return;
    // Accepting needs the item: without it the choice is not taken (the offer runs on to its end).
    if (!CanRevival()) {
        Log::Warning("Revival: no revival item to spend");
        return;
    }
    _revivalInputState = 1;
}

void PlayerRevival::CancelRevival() {
    if (_revivalAction) _revivalInputState = 2;
}

void PlayerRevival::Update() {
    GreyScaleEffect* g = _greyScale.Get();
    if (!g) return;
    // Power covers its full range in _greyScaleTime seconds: at 1.5 s a frame of 0.03 s moves it
    // by 0.02. A time of zero jumps there in one frame.
    const float step = _greyScaleTime > 0 ? Time::deltaTime() / _greyScaleTime : 1;
    if (g->Power < _greyScaleValue) g->Power = std::min(_greyScaleValue, g->Power + step);
    else g->Power = std::max(_greyScaleValue, g->Power - step);
}

void PlayerRevival::RemoveGreyScale() {
    if (GreyScaleEffect* g = _greyScale.Get()) Destroy(g);
    _greyScale.Reset();
}

Routine PlayerRevival::RevivalActionIE() {
    _revivalAction = true;
    RevivalEnterEvent.Invoke();
    if (MainCamera* cam = MainCamera::Instance.Get())
        if (Camera* c = cam->GetCamera.Get()) {
            _greyScale = c->gameObject()->AddComponent<GreyScaleEffect>();
            _greyScale->Power = 0;
            _greyScaleValue = 1;
            _greyScaleTime = GreyShowTime;
        }
    Humanoid* h = _controlled.Get();
    if (HumanoidEquipController* equip = h->EquipController.Get()) {
        // A weapon swap in progress is ended first, so that SelectedWeapon is read after it and
        // the right weapon can be put back in hand on revival.
        equip->ForceEndCurrentSwap();
        _revivalWeaponBuffer = equip->SelectedWeapon();
        equip->ForceHideWeapon(false);  // back into its slot: dropped, it would fall out of reach
    }
    h->PrepareToCutscene();
    Animator* animator = h->Animation ? h->Animation->GetAnimator.Get() : nullptr;
    HumanoidCombatController* combat = h->CombatController.Get();
    const bool sit = combat && combat->TargetShelter && combat->TargetShelter->Type == Shelter::ShelterType::Sit;
    if (animator) {
        const float lookOut = combat && combat->LookOut ? combat->LookOut->LookOutValue : 0.0f;
        // The last argument depends on the shelter: sitting with LookOutValue 0 gives 0.5, with
        // 0.5 gives 0.25, and fully out or not sitting gives 0.
        animator->CrossFade("Revival", 0.2f, 0, sit ? (1 - lookOut) * 0.5f : 0.0f);
    }
    co_await Wait::Seconds(1);
    // A choice made while the character was still falling does not count.
    _revivalInputState = 0;
    _waitRevivalInput = true;
    // Losing the humanoid also ends the wait. The pointer is then read again from the Ref, since
    // the one taken before the waits may be stale.
    co_await Wait::Until([this] { return _revivalInputState != 0 || !_controlled; });
    _waitRevivalInput = false;
    h = _controlled.Get();
    // The item count is checked again here because it may have changed since SelectRevival
    // accepted the choice.
    if (_revivalInputState == 1 && h && CanRevival()) {
        PlayerEquipmentData::TryUseItem(ItemForRevival->Key, ItemCount);
        ApplyRevivalEvent.Invoke();
        if (IHealth* health = h->Health()) {
            // With a maximum of 100 and the default share of 0.25, the player gets 25 points back.
            const float back = health->MaxHealth() * RegenHealthP;
            // The fallen player stands up again; a plain health only gets its points back.
            if (auto* player = dynamic_cast<PlayerHealth*>(health)) player->Recover(back);
            else health->SetHealth(back);
        }
        _greyScaleValue = 0;
        _greyScaleTime = GreyHideTime;
        h->RestoreFromCutsceneWithWeapon();
        if (h->EquipController && _revivalWeaponBuffer) h->EquipController->ForceSelectWeapon(_revivalWeaponBuffer.Get());
        if (animator) animator->CrossFade(sit ? "Sit" : "Idle", 0.05f, 0);
        // Gives Update time to fade the grey out. The default GreyHideTime matches this half
        // second; a longer fade would be cut short by RemoveGreyScale below.
        co_await Wait::Seconds(0.5f);
        RevivalEndEvent.Invoke(true);
        RevivalEvent.Invoke();
        _revivalAction = false;
        if (h && h->CombatController && !h->CombatController->IsReady)
            if (auto* nav = dynamic_cast<HumanoidMotionNav*>(h->Motion.Get())) nav->Resume();
    } else {
        // In both outcomes _revivalAction is cleared after the events, so their listeners still
        // see RevivalAction() as true.
        RevivalEndEvent.Invoke(false);
        DeadEvent.Invoke(_damageDataBuffer);
        _revivalAction = false;
    }
    RemoveGreyScale();
}
