/*
 * Runs a dog offer as a routine, started from OnPlayerEnter or directly through Play; only
 * OnPlayerEnter checks _complete. DogIE waits on _dialogResult, written by OnOfferSuccess, and on
 * _isDogDestination, set through the dog's DestinationEvent. Finish and Disable both mark the
 * objective complete, but Disable raises no EndEvent.
 */
#include "levels/cutpoints/DogUnlockCutscene.h"

#include "characters/Shelter.h"
#include "frame/GameStateEnablers.h"
#include "frame/ui/DialogPopup.h"
#include "levels/cutpoints/DogBot.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void DogUnlockCutscene::OnPlayerEnter() {
    if (!_complete) Play();
}

void DogUnlockCutscene::Play() { CutPoint::Play(DogIE()); }

void DogUnlockCutscene::Activte() {
    if (auto* enabler = GetComponent<EnableIfPurchased>()) ::Destroy(enabler);
}

void DogUnlockCutscene::Disable() {
    _complete = true;
    if (Shelter* shelter = GetShelter.Get()) shelter->Type = Shelter::ShelterType::Empty;
    gameObject()->SetActive(false);
}

void DogUnlockCutscene::Finish() {
    HandBack();
    EndEvent.Invoke();
    _complete = true;
}

Routine DogUnlockCutscene::DogIE() {
    StartEvent.Invoke();
    TakeControls();
    TakeRig();
    co_await Wait::Seconds(2);

    // -2 means no answer yet; OnOfferSuccess writes 1 or -1, so a value of -1 or more is an answer
    // of either kind.
    _dialogResult = -2;
    Ref<DialogPopup> open = ShowOffer(Offer, "dog", [this](int r) { OnOfferSuccess(r); });
    auto answered = [this, open] { return _dialogResult >= -1 || !open; };
    co_await Wait::Until(answered);
    if (_dialogResult != 1) {
        Finish();
        co_return;
    }

    UserCrossFade("TakeDogCut", 0.2f);
    co_await Wait::Seconds(2);
    if (DogBot* dog = Dog.Get()) {
        // Cleared, and the listener added, before GoTo, so an arrival at the very start of the
        // walk is not missed.
        _isDogDestination = false;
        dog->DestinationEvent.AddListener(this, [this] { OnDogDestination(); });
        dog->GoTo(DogTakePoint.Get());
        const float until = Time::time() + WalkTimeout;
        // Arrival, loss of the dog or the time limit each end the wait, so a blocked dog cannot
        // keep the player's controls taken.
        auto arrived = [this, until] { return _isDogDestination || !Dog || Time::time() >= until; };
        co_await Wait::Until(arrived);
        if (Dog && Dog->GetAnimator) Dog->GetAnimator->CrossFadeInFixedTime("SnifSnif", 0.5f);
        co_await Wait::Seconds(5);
    }
    Finish();
}
