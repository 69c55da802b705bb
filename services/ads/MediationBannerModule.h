/*
 * Declares a banner module that keeps one ad unit's id, layout, state flags and four listener
 * tokens. Availability is answered from the _available flag alone, without asking the SDK.
 */
#pragma once
#include "platform/sdk/AdsSdk.h"
#include "services/ads/BannerModuleImplementor.h"
#include "services/Settings.h"

namespace OrvantisSDK {

class MediationBannerModule final : public BannerModuleImplementor {
public:
    using BannerModuleImplementor::BannerModuleImplementor;
    // Calls Unsubscribe on destruction, so the four tokens are dealt with even when the owner
    // never did it.
    ~MediationBannerModule() override { Unsubscribe(); }
    void InitializeModule(const MediationSdkSettings& settings);
    bool IsBannerAvailable() override { return _available; }
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override;
    void Unsubscribe();

private:
    AdActionParamsPtr Record(AdActionResultType result, const AdsSdk::AdInfo& info) const;
    std::string _unitId;
    int _position = 0;
    Color _background;
    bool _available = false;
    bool _loaded = false;
    bool _created = false;
    std::string _lastNetworkName;
    ListenerToken _tokens[4] = {};
};

}  // namespace OrvantisSDK
