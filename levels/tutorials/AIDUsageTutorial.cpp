/*
 * Runs the lesson as one coroutine from Start: controls off, scripted damage, a kit in stock,
 * controls back, pointer placed, then a wait for use. Use is noticed in two ways, a health event
 * that clears _waitUsage and a fall in the kit count, and the coroutine polls both. _controlsHeld
 * and _health record what OnDisable has to give back if the lesson is cut short.
 */
#include "levels/tutorials/AIDUsageTutorial.h"

#include "actors/hud/PlayerInventorySlotGrenadeView.h"
#include "actors/player/PlayerControllsUI.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/ui/CanvasFader2.h"
#include "levels/GameCanvas.h"
#include "platform/ui/Ui.h"

void AIDUsageTutorial::Start() {
    if (GameCanvas* canvas = Canvas.Get())
        if (canvas->PlayerControlls) _playerControlls = canvas->PlayerControlls->GetComponent<PlayerControllsUI>();
    StartRoutine(LessonIE());
}

void AIDUsageTutorial::OnDisable() {
    // A lesson stopped halfway leaves the player his controls.
    if (_controlsHeld && _playerControlls) _playerControlls->Activate();
    _controlsHeld = false;
    // The cast of an empty reference gives null, so a lesson that never subscribed skips this.
    if (auto* health = dynamic_cast<IHealth*>(_health.Get())) health->IHealthChangedEvent().RemoveListener(_healthToken);
}

void AIDUsageTutorial::PlacePointer() {
    Image* pointer = AIDPointer.Get();
    PlayerControllsUI* controls = _playerControlls.Get();
    if (!pointer || !controls || !controls->AIDKitButton) return;
    Transform* button = controls->AIDKitButton->transform();
    // The position is copied once; the pointer does not follow the button afterwards.
    pointer->transform()->SetPosition(button->position());
    pointer->gameObject()->SetActive(true);
}

Routine AIDUsageTutorial::LessonIE() {
    if (_playerControlls) {
        _playerControlls->Deactivate();
        _controlsHeld = true;
    }
    co_await Wait::Seconds(2);
    NeedDamageEvent.Invoke();
    Humanoid* player = Canvas && Canvas->Player ? Canvas->Player.Get() : nullptr;
    if (player)
        if (auto* damageable = dynamic_cast<IDamageable*>(player->_iHealth.Get())) {
            DamageData hurt;
            hurt.Type = DamageTypes::Explosion;
            hurt.Value = 50;
            damageable->OnDamage(hurt);
        }
    co_await Wait::Seconds(2);
    // With none in stock one is added, so the count compared below starts at 1 and falls to 0 on
    // use.
    if (PlayerEquipmentData::GetItemCount(AIDItem) <= 0) PlayerEquipmentData::AddItemCount(AIDItem, 1);

    // The control comes back first: the lesson then points at it and waits for the press.
    if (_playerControlls) {
        _playerControlls->Activate();
        _controlsHeld = false;
    }
    co_await Wait::NextFrame();
    PlacePointer();
    // Set before subscribing, and both come after the scripted hurt, so that earlier health change
    // does not end the lesson.
    _waitUsage = true;
    if (player)
        if (IHealth* health = player->Health()) {
            _health = player->_iHealth;
            _healthToken = health->IHealthChangedEvent().AddListener(this, [this](float v) { OnPlayerHealthChanged(v); });
        }
    // A kit used on a player the hurt did not reach (in full cover) changes no health: the kit's count
    // going down ends the lesson as well.
    const int kits = PlayerEquipmentData::GetItemCount(AIDItem);
    auto used = [this, kits] { return !_waitUsage || PlayerEquipmentData::GetItemCount(AIDItem) < kits; };
    co_await Wait::Until(used);
    // Removed here as well, since the component may stay enabled after the lesson.
    if (auto* health = dynamic_cast<IHealth*>(_health.Get())) health->IHealthChangedEvent().RemoveListener(_healthToken);
    if (AIDPointer) AIDPointer->gameObject()->SetActive(false);
    _done = true;
    EndEvent.Invoke();
}
