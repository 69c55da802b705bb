#pragma once
// The common base of every ad module: nine events carrying ad-action records, and the close rule.
#include <string>

#include "platform/core/Events.h"
#include "services/ads/AbstractAdActionParams.h"

namespace OrvantisSDK {

class IAdvertisingService;
using AdEvent = SceneEvent<AdActionParamsPtr>;

class EventAdsImplementor {
public:
    explicit EventAdsImplementor(IAdvertisingService* service) : _service(service) {}
    virtual ~EventAdsImplementor() = default;

    AdEvent OnImpressionDataReceive, OnAdRequested, OnAdRespond, OnAdTryShow, OnAdOpened, OnAdClosed, OnAdClick,
        OnAdFullyWatch, OnAdNeeded;

    virtual OrvantisSDK::AdType AdType() const = 0;
    virtual void Invoke_OnImpressionDataReceive(AdActionParamsPtr record) { OnImpressionDataReceive.Invoke(record); }
    virtual void Invoke_OnAdRespond(AdActionParamsPtr record) { OnAdRespond.Invoke(record); }
    virtual void Invoke_OnAdShow(AdActionParamsPtr record);
    virtual void Invoke_OnAdHide(AdActionParamsPtr record);
    virtual void Invoke_OnAdFullyWatch(AdActionParamsPtr record);
    virtual void Invoke_OnAdNeeded(AdActionParamsPtr record) { OnAdNeeded.Invoke(record); }
    virtual void AdNeeded(const std::string& placement) {}
    void Invoke_OnAdRequested(AdActionParamsPtr record) { OnAdRequested.Invoke(record); }
    void Invoke_OnAdTryShow(AdActionParamsPtr record) { OnAdTryShow.Invoke(record); }
    void Invoke_OnAdClick(AdActionParamsPtr record) { OnAdClick.Invoke(record); }

    IAdvertisingService* Service() const { return _service; }
    // A record with the service's name, this module's type and the result (and the placement when set).
    AdActionParamsPtr CreateAdActionParameters(AdActionResultType result, const std::string& placement = "") const;

protected:
    bool isFullyWatched = false;
    std::string _cachedPlacement;
    // The close itself (the rewarded module may hold it back first).
    void CloseNow(const AdActionParamsPtr& record);

private:
    IAdvertisingService* _service;
};

}  // namespace OrvantisSDK
