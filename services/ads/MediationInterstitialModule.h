/*
 * Binds the shared full-screen cycle to interstitials and adds the host component that the cycle
 * expects from its base class.
 */
#pragma once
#include "services/ads/InterstitialModuleImplementor.h"
#include "services/ads/MediationFullScreenModule.h"

namespace OrvantisSDK {

// Interstitials have no reward: a hidden one counts as fully watched and closes with Success.
class InterstitialHostedImplementor : public InterstitialModuleImplementor {
public:
    InterstitialHostedImplementor(IAdvertisingService* service, SceneComponent* host)
        : InterstitialModuleImplementor(service), _host(host) {}

protected:
    Ref<SceneComponent> _host;
};

class MediationInterstitialModule final : public MediationFullScreenModule<InterstitialHostedImplementor> {
public:
    MediationInterstitialModule(IAdvertisingService* service, SceneComponent* host)
        : MediationFullScreenModule(service, host, AdsSdk::Format::Interstitial) {}
    bool IsInterstitialAvailable() override { return HasAd(); }
    void ShowInterstitial(const std::string& placement) override { ShowAd(placement); }

protected:
    // The full-watch report goes out before the hide report, so listeners learn of the view before
    // the close. Load comes last, which places the request for the next ad after both reports of
    // this one.
    void OnSdkHidden(const AdsSdk::AdInfo& info) override {
        Invoke_OnAdFullyWatch(Record(AdActionResultType::Success, info));
        Invoke_OnAdHide(Record(AdActionResultType::Unknown, info));
        Load();
    }
};

}  // namespace OrvantisSDK
