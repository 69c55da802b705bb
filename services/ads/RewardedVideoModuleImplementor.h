#pragma once
// Rewarded video: a close without the full-watch report is held back 0.5 s of real time, so a reward
// that arrives just after the close still counts.
#include <memory>

#include "platform/core/Object.h"
#include "services/EngineRoutineUtility.h"
#include "services/ads/EventAdsImplementor.h"

namespace OrvantisSDK {

class IRewardedVideo : public EventAdsImplementor {
public:
    using EventAdsImplementor::EventAdsImplementor;
    virtual bool IsVideoAvailable() = 0;
    virtual void ShowVideo(const std::string& placement) = 0;
};

class RewardedVideoModuleImplementor : public IRewardedVideo {
public:
    static constexpr float FullyWatchEventDelay = 0.5f;
    RewardedVideoModuleImplementor(IAdvertisingService* service, SceneComponent* host)
        : IRewardedVideo(service), _host(host) {}

    OrvantisSDK::AdType AdType() const override { return AdType::RewardedVideo; }
    void ShowVideo(const std::string& placement) override { _cachedPlacement = placement; }
    void Invoke_OnAdNeeded(AdActionParamsPtr record) override;
    void Invoke_OnAdFullyWatch(AdActionParamsPtr record) override;
    void Invoke_OnAdHide(AdActionParamsPtr record) override;
    bool IsCloseWaiting() const { return static_cast<bool>(_pendingClose); }

protected:
    Ref<SceneComponent> _host;

private:
    Routine CloseAfterDelay(AdActionParamsPtr record);
    std::shared_ptr<RealtimeWait> _pendingClose;
};

}  // namespace OrvantisSDK
