/*
 * Binds the shared full-screen cycle to rewarded videos, with reloading tied to the close report
 * instead of the SDK's hidden callback.
 */
#pragma once
#include "services/ads/MediationFullScreenModule.h"
#include "services/ads/RewardedVideoModuleImplementor.h"

namespace OrvantisSDK {

class MediationRewardedVideoModule final : public MediationFullScreenModule<RewardedVideoModuleImplementor> {
public:
    MediationRewardedVideoModule(IAdvertisingService* service, SceneComponent* host)
        : MediationFullScreenModule(service, host, AdsSdk::Format::Rewarded) {
        // Every closed rewarded video is followed by a new load.
        OnAdClosed.AddListener([this](AdActionParamsPtr) { Load(); });
    }
    bool IsVideoAvailable() override { return HasAd(); }
    void ShowVideo(const std::string& placement) override { ShowAd(placement); }

protected:
    // Does not load here: the base may hold the close back while it waits for the reward, and the
    // OnAdClosed listener starts the next load afterwards.
    void OnSdkHidden(const AdsSdk::AdInfo& info) override { Invoke_OnAdHide(Record(AdActionResultType::Unknown, info)); }
};

}  // namespace OrvantisSDK
