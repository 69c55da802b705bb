/*
 * Defines the interstitial contract and a base that fixes the ad type.
 */
#pragma once
#include "services/ads/EventAdsImplementor.h"

namespace OrvantisSDK {

class IInterstitial : public EventAdsImplementor {
public:
    using EventAdsImplementor::EventAdsImplementor;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
};

class InterstitialModuleImplementor : public IInterstitial {
public:
    using IInterstitial::IInterstitial;
    OrvantisSDK::AdType AdType() const override { return AdType::Interstitial; }
    // Only remembers the placement; presenting the ad is left to the subclass.
    void ShowInterstitial(const std::string& placement) override { _cachedPlacement = placement; }
};

}  // namespace OrvantisSDK
