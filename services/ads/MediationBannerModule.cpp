/*
 * Drives one SDK banner and turns its callbacks into ad-action records. InitializeModule reads the
 * settings and subscribes, the first ShowBanner creates the banner, and later calls only show or
 * hide it. The opened event is raised by ShowBanner if the banner has loaded, or by the load
 * listener if it has not.
 */
#include "services/ads/MediationBannerModule.h"

#include "services/ads/IAdvertisingService.h"
#include "services/ads/MediationAdActionParams.h"

namespace OrvantisSDK {

void MediationBannerModule::InitializeModule(const MediationSdkSettings& settings) {
    const AdModuleSettings* m = settings.GetAdModuleSettingsForAdType(AdType::Banner);
    // Without banner settings the unit id is empty.
    _unitId = m ? m->AndroidAdUnitId : std::string();
    _position = static_cast<int>(settings.BannerPosition);
    _background = settings.BannerBackgroundColor;
    // Drops earlier subscriptions, so initializing again does not deliver each SDK event twice.
    Unsubscribe();
    Ref<SceneComponent> host = _host;
    _tokens[0] = AdsSdk::OnLoaded().AddListener(host, [this](std::string unit, AdsSdk::AdInfo info) {
        // The SDK passes a unit id with each event, and those of other units are ignored.
        if (unit != _unitId) return;
        // The flags must be set before Invoke_OnAdRespond, which may raise the opened event and
        // would be refused while _readyToShow is false.
        _loaded = _readyToShow = _available = true;
        _lastNetworkName = info.networkName;
        Invoke_OnAdRespond(Record(AdActionResultType::Success, info));
    });
    _tokens[1] = AdsSdk::OnLoadFailed().AddListener(host, [this](std::string unit, AdsSdk::Error error) {
        if (unit != _unitId) return;
        auto record = CreateAdActionParameters(AdActionResultType::Error);
        record->SetError(error.code, error.message);
        Invoke_OnAdRespond(record);  // the SDK retries banners itself
    });
    _tokens[2] = AdsSdk::OnClicked().AddListener(host, [this](std::string unit, AdsSdk::AdInfo info) {
        if (unit == _unitId) Invoke_OnAdClick(Record(AdActionResultType::Success, info));
    });
    _tokens[3] = AdsSdk::OnRevenuePaid().AddListener(host, [this](std::string unit, AdsSdk::AdInfo info) {
        if (unit == _unitId) Invoke_OnImpressionDataReceive(Record(AdActionResultType::Success, info));
    });
    _available = true;  // the banner itself is created by the first show
}

void MediationBannerModule::ShowBanner(const std::string& placement) {
    BannerModuleImplementor::ShowBanner(placement);
    // On a first show before any load this is false, so the Invoke_OnAdShow at the end does
    // nothing. The base has already noted the request, and the load listener raises the opened
    // event later.
    _readyToShow = _loaded;
    // Creation and the requested event happen once per module; hiding does not destroy the banner.
    if (!_created) {
        _created = true;
        AdsSdk::CreateBanner(_unitId, _position);
        AdsSdk::SetBannerBackgroundColor(_unitId, _background);
        Invoke_OnAdRequested(CreateAdActionParameters(AdActionResultType::Unknown, placement));
    }
    Invoke_OnAdTryShow(CreateAdActionParameters(AdActionResultType::Unknown, placement));
    AdsSdk::ShowBanner(_unitId);
    AdsSdk::SetBannerPlacement(_unitId, placement);
    auto record = CreateAdActionParameters(AdActionResultType::Success, placement);
    record->SetAdNetworkName(_lastNetworkName);
    Invoke_OnAdShow(record);
}

void MediationBannerModule::HideBanner() {
    // Clears the show request first, so a load that arrives while the banner is hidden does not
    // report it as opened.
    BannerModuleImplementor::HideBanner();
    AdsSdk::HideBanner(_unitId);
    // Ignored by the base when no opened event was reported, so hiding a banner that never loaded
    // sends no close.
    Invoke_OnAdHide(CreateAdActionParameters(AdActionResultType::Success, _cachedPlacement));
}

void MediationBannerModule::Unsubscribe() {
    AdsSdk::OnLoaded().RemoveListener(_tokens[0]);
    AdsSdk::OnLoadFailed().RemoveListener(_tokens[1]);
    AdsSdk::OnClicked().RemoveListener(_tokens[2]);
    AdsSdk::OnRevenuePaid().RemoveListener(_tokens[3]);
    // Zeroed so that a repeated call does not pass old tokens again.
    std::fill(std::begin(_tokens), std::end(_tokens), 0);
}

AdActionParamsPtr MediationBannerModule::Record(AdActionResultType result, const AdsSdk::AdInfo& info) const {
    return std::make_shared<MediationAdActionParams>(Service() ? Service()->ServiceName() : std::string(), AdType::Banner,
                                                     result, info);
}

}  // namespace OrvantisSDK
