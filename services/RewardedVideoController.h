#pragma once
// The game's reward button: shown only while a rewarded video is available for its placement; a press
// plays the video, and only a video watched to the end raises EndVideoComplete. (The service layer's
// ad-type controller of the same short name lives in OrvantisSDK.)
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "services/ads/AdType.h"

class RewardedVideoController : public SceneComponent {
public:
    static inline bool SkipReward = false;
    std::string Placement = "Default";
    Ref<SceneObject> ControlledButton;
    Ref<SceneObject> ADLoaderView;
    bool DisableControlledOnDisable = false;
    bool UnsubscribeOnDisable = false;
    SceneEvent<> StartVideoEvent, EndVideoComplete, EndVideoFailed;

    bool RewardedVideoAvailability() const { return _available; }
    bool IsWaiting() const { return _waiting; }

    void Show();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Apply();
    void Subscribe();
    void Unsubscribe();
    void OnRewarded();
    void OnEnded(OrvantisSDK::AdType type);
    bool _available = false;
    bool _waiting = false;
    ListenerToken _rewarded = 0, _failed = 0, _closed = 0;
};
