/*
 * Drives an offer scene in two phases. OpenIE sets up camera, controls and hands, then waits until
 * OnOfferResult records an answer or the popup is gone. Only a taken offer goes on to the opening
 * animation, whose keys reach OnUserAnimationEvent and release the second wait. Both ways out go
 * through Finish, which marks the objective complete. Taking the offer also enters this object in
 * the level manager's RewardModules, and Reward adds its lines to DynamicRewards for a won level.
 */
#include "levels/cutpoints/CutPoint_OpenCase.h"

#include <algorithm>

#include "actors/cameras/MainCamera.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidWeaponsController.h"
#include "combat/weapons/Weapon.h"
#include "frame/ui/DialogPopup.h"
#include "levels/LevelManager.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"

void CutPoint_OpenCase::OnPlayerEnter() { Play(OpenIE()); }

void CutPoint_OpenCase::OnOfferResult(int response) {
    // The first answer stands, so a second one can neither raise the event again nor change the
    // outcome.
    if (_offerResponce) return;
    if (response == Success) {
        _offerSuccess = true;
        TakeOfferEvent.Invoke();
        if (LevelManager* manager = LevelManager::Instance.Get()) {
            auto& modules = manager->RewardModules;
            // Looks for this object first, so playing the scene again does not add a second entry.
            if (std::none_of(modules.begin(), modules.end(), [this](const Ref<SceneComponent>& m) { return m.Get() == this; }))
                modules.push_back(this);
        }
    }
    _offerResponce = true;
}

void CutPoint_OpenCase::OnUserAnimationEvent(const std::string& key) {
    if (key == "TakeKnife") {
        SceneObject* knife = KnifeObject.Get();
        Humanoid* user = _user.Get();
        if (!knife) return;
        knife->SetActive(true);
        if (user && user->WeaponController && user->WeaponController->WeaponPointRight) {
            knife->transform()->SetParent(user->WeaponController->WeaponPointRight.Get(), false);
            // Cleared after parenting, so the knife sits exactly at the hand point whatever offset
            // it had before.
            knife->transform()->SetLocalPosition({});
            knife->transform()->SetLocalRotation(Quaternion::identity());
        }
    } else if (key == "StartOpen") {
        MainCamera::SetTarget(OpenCameraPosition.Get(), 0, OpenCameraFlyTime);
    } else if (key == "End") {
        StopListeningUser();
        _openEnd = true;
    } else if (key == "HideKnife") {
        // The knife goes back when it is put away, not left in the hand for the rest of the level.
        if (KnifeObject) KnifeObject->SetActive(false);
    }
}

void CutPoint_OpenCase::Reward(bool isWon) {
    if (!isWon) return;
    if (LevelManager* manager = LevelManager::Instance.Get())
        for (const LevelRewards::RewardData& line : Rewards) manager->DynamicRewards.push_back(line);
}

void CutPoint_OpenCase::Finish() {
    _end = true;
    // Hidden here too, so the result does not depend on a "HideKnife" key having arrived.
    if (KnifeObject) KnifeObject->SetActive(false);
    HandBack();
    EndEvent.Invoke();
}

Routine CutPoint_OpenCase::OpenIE() {
    if (KnifeObject) KnifeObject->SetActive(false);
    TakeCamera();
    MainCamera::SetTarget(CameraStartPosition.Get(), 0, 1);
    TakeControls();
    Holster();
    co_await WaitSwap();
    TakeRig();
    UserCrossFade(OpenWaitAnimation, 0.2f);
    // The extra 0.2 covers the cross-fade just started: with OfferDelay at 1 the offer comes 1.2
    // seconds after the fade begins.
    co_await Wait::Seconds(OfferDelay + 0.2f);

    // Cleared before the popup is shown, because OnOfferResult ignores answers while
    // _offerResponce is true.
    _offerSuccess = _offerResponce = _openEnd = false;
    // A popup that closes without an answer (or never opened) is a decline.
    Ref<DialogPopup> open = ShowOffer(OfferDialog, "case", [this](int r) { OnOfferResult(r); });
    auto answered = [this, open] { return _offerResponce || !open; };
    co_await Wait::Until(answered);
    // Only the Success answer sets this flag, so a refusal and a vanished popup take the same way
    // out.
    if (!_offerSuccess) {
        Finish();
        co_return;
    }

    ListenUser([this](const std::string& key) { OnUserAnimationEvent(key); });
    UserCrossFade(OpenAnimation, 0.4f);
    if (SceneObject* box = CaseObject.Get())
        if (auto* animator = box->GetComponent<Animator>()) animator->CrossFadeInFixedTime(OpenAnimationItem, 0.4f);
    co_await WaitEvent(&_openEnd, "End");
    co_await Wait::Seconds(AfterOpenStayTime);
    Finish();
}
