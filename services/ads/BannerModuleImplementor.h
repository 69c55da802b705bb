/*
 * Separates the banner contract from a base that tracks what was requested and what was reported.
 * The base ShowBanner and HideBanner only record the request, so a subclass overrides them, calls
 * the base version, drives its SDK and feeds the results into the Invoke methods.
 */
#pragma once
// Banner: the opened report waits for a loaded banner; impression reports go through the main thread and
// wait up to 0.5 s for a load to have happened.
#include <memory>

#include "platform/core/Object.h"
#include "services/EngineRoutineUtility.h"
#include "services/ads/EventAdsImplementor.h"

namespace OrvantisSDK {

class IBanner : public EventAdsImplementor {
public:
    using EventAdsImplementor::EventAdsImplementor;
    virtual bool IsBannerAvailable() = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
};

class BannerModuleImplementor : public IBanner {
public:
    static constexpr float ImpressionMaxWaitingThreshold = 0.5f;
    BannerModuleImplementor(IAdvertisingService* service, SceneComponent* host) : IBanner(service), _host(host) {}

    OrvantisSDK::AdType AdType() const override { return AdType::Banner; }
    void ShowBanner(const std::string& placement) override {
        _cachedPlacement = placement;
        _showRequested = true;
    }
    void HideBanner() override { _showRequested = false; }
    void Invoke_OnAdShow(AdActionParamsPtr record) override;
    void Invoke_OnAdHide(AdActionParamsPtr record) override;
    void Invoke_OnAdRespond(AdActionParamsPtr record) override;
    void Invoke_OnImpressionDataReceive(AdActionParamsPtr record) override;
    void AdNeeded(const std::string&) override {}
    void Invoke_OnAdNeeded(AdActionParamsPtr) override {}
    double SecondsSinceLastSuccessfulResponse() const;
    bool IsShown() const { return _bannerShown; }

protected:
    Ref<SceneComponent> _host;
    // The subclass sets this once a banner is loaded; while it is false, Invoke_OnAdShow drops the
    // opened event.
    bool _readyToShow = false;

private:
    Routine ImpressionRoutine(AdActionParamsPtr record);
    // Lies far in the past, so before the first load the elapsed time exceeds the threshold and an
    // impression waits.
    double _lastSuccessfulLoad = -1e18;
    // Follows the reported events, while _showRequested follows the calls. The two differ between
    // a show request and the load that satisfies it.
    bool _bannerShown = false;
    bool _showRequested = false;
    // Held so that a load arriving during the wait can end it early.
    std::shared_ptr<RealtimeWait> _pendingImpression;
};

}  // namespace OrvantisSDK
