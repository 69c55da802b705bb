#include "services/RewardedVideoController.h"

#include "platform/audio/Audio.h"
#include "services/Orvantis.h"

using OrvantisSDK::AdType;
using OrvantisSDK::Orvantis;

void RewardedVideoController::OnEnable() {
    _available = false;
    Apply();
}

void RewardedVideoController::OnDisable() {
    if (DisableControlledOnDisable) {
        if (SceneObject* b = ControlledButton.Get()) b->SetActive(false);
        if (SceneObject* l = ADLoaderView.Get()) l->SetActive(false);
    }
    // A button switched off while it waits gives up the wait when the scene asks it to.
    if (UnsubscribeOnDisable && _waiting) {
        Unsubscribe();
        EndVideoFailed.Invoke();
    }
}

void RewardedVideoController::OnDestroy() { Unsubscribe(); }

void RewardedVideoController::Update() {
    const bool now = Orvantis::IsAdAvailable(AdType::RewardedVideo, Placement);
    if (now == _available) return;
    _available = now;
    Apply();
}

void RewardedVideoController::Apply() {
    if (SceneObject* b = ControlledButton.Get()) b->SetActive(_available);
    if (SceneObject* l = ADLoaderView.Get()) l->SetActive(!_available);
}

void RewardedVideoController::Show() {
    // A second press (or a call from code) while a video runs would subscribe twice and pay twice.
    if (!_available || _waiting) return;
    if (SkipReward) {
        StartVideoEvent.Invoke();
        EndVideoComplete.Invoke();
        return;
    }
    Subscribe();
    Orvantis::ShowRewardVideo(Placement);
    if (_waiting && !Orvantis::IsVideoAdsShowing()) {
        // The facade refused the show without an event: no video will report, so the wait ends here rather
        // than picking up the next video of another button.
        Unsubscribe();
        EndVideoFailed.Invoke();
        return;
    }
    StartVideoEvent.Invoke();
}

void RewardedVideoController::Subscribe() {
    _waiting = true;
    _rewarded = Orvantis::OnRewardedVideoAdRewarded().AddListener(this, [this] { OnRewarded(); });
    _failed = Orvantis::OnAdShowFailed().AddListener(this, [this](AdType t) { OnEnded(t); });
    _closed = Orvantis::OnAdClosed().AddListener(this, [this](AdType t) { OnEnded(t); });
}

void RewardedVideoController::Unsubscribe() {
    if (_rewarded) Orvantis::OnRewardedVideoAdRewarded().RemoveListener(_rewarded);
    if (_failed) Orvantis::OnAdShowFailed().RemoveListener(_failed);
    if (_closed) Orvantis::OnAdClosed().RemoveListener(_closed);
    _rewarded = _failed = _closed = 0;
    _waiting = false;
}

void RewardedVideoController::OnRewarded() {
    if (!_waiting) return;
    Unsubscribe();
    EndVideoComplete.Invoke();
    // The video held the sound output: open it again as it was.
    AudioDevice::Reset();
}

void RewardedVideoController::OnEnded(AdType type) {
    if (!_waiting || type != AdType::RewardedVideo) return;
    Unsubscribe();
    EndVideoFailed.Invoke();
}
