/*
 * Stands between the ad modules of several services and the game, for one ad type at a time.
 * Initialize picks a module from each service and listens to it; the module's reports then pass
 * through the controller to the log, the analytics and the controller's own events.
 * FullScreenAdController adds the showing: Show keeps the caller's callback, and a later open
 * failure or close report answers it. IsShowing and that one stored callback are the state shared
 * by both halves, so only one ad can be under way.
 */
#pragma once
// One controller per ad type: it keeps the modules of the services that started, logs and forwards their
// reports to the ad analytics, and re-raises them.
#include <functional>
#include <string>
#include <vector>

#include "services/ads/AdvertisingServiceInfo.h"
#include "services/ads/EventAdsImplementor.h"
#include "services/ads/IAdvertisingService.h"
#include "services/IAnalyticsAdsService.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

using AdResultCallback = std::function<void(AdActionResultType)>;

template <class T>
class AdvertisingController {
public:
    virtual ~AdvertisingController() = default;

    std::vector<AdvertisingServiceInfo<T>> ServiceInfos;
    std::string AdvertisingPlacement = "Unknown";
    bool IsShowing = false;
    AdEvent OnAdRespond, OnAdRequested, OnAdTryShow, OnAdOpened, OnAdClosed, OnAdClick, OnAdsFullyWatch;

    // The analytics pointer is not owned and the handlers use it unchecked, so it must be valid
    // and outlive them. The listeners also capture this, so the controller must stay in place
    // while modules can still report.
    void Initialize(const std::vector<IAdvertisingService*>& services, IAnalyticsAdsService* analytics) {
        _analytics = analytics;
        for (IAdvertisingService* service : services) {
            T* module = nullptr;
            // The first module that is a T wins, so a service contributes one module at most. Each
            // failed cast sets module back to null, which is how a service without a match is
            // recognised.
            for (EventAdsImplementor* m : service->SupportedAdsModules())
                if ((module = dynamic_cast<T*>(m))) break;
            if (!module) continue;
            // The listener must know its own token to remove itself, but the token exists only
            // once AddListener has returned. Both sides share this slot; a plain copy in the
            // lambda would stay 0.
            auto token = std::make_shared<ListenerToken>(0);
            *token = service->OnServiceInitialized.AddListener([this, service, module, token](IInitializable*, InitializationStatus s) {
                // After a failed start the listener stays, so a later success can still add the
                // module.
                if (s != InitializationStatus::Success) return;
                service->OnServiceInitialized.RemoveListener(*token);
                ServiceInfos.push_back({service, module});
            });
            // Subscribed at once, without waiting for the service's success, so earlier reports
            // are forwarded too. Only availability checks and showing depend on ServiceInfos.
            Subscribe(module);
        }
    }

protected:
    IAnalyticsAdsService* Analytics() const { return _analytics; }
    // The caller's callback, used once.
    void CallBack(AdActionResultType result) {
        // Taken out and cleared before the call. A callback that starts the next ad can then store
        // a new one without it being wiped, and a second CallBack finds nothing to run.
        auto cb = std::move(_hideCallback);
        _hideCallback = nullptr;
        if (cb) cb(result);
    }
    void Remember(AdResultCallback cb) { _hideCallback = std::move(cb); }
    bool HasCallback() const { return static_cast<bool>(_hideCallback); }

    virtual void AdvertisingServiceOnAdOpened(const AdActionParamsPtr& r) {
        Orvantis::LogInfo(Prefix(r, "AdOpened") + "Result = " + ToString(r->ActionResultType()) + "; " +
                          "Placement = " + r->Placement() + "; " + ErrorPart(r));
        switch (r->ActionResultType()) {
            case AdActionResultType::Success: _analytics->SendAdShow(r); break;
            case AdActionResultType::Error:
                // Cleared before the callback, so the caller may ask for another ad from inside
                // it.
                IsShowing = false;
                CallBack(AdActionResultType::Error);
                _analytics->SendAdShowFailed(r);
                break;
            case AdActionResultType::NoInternet:
            case AdActionResultType::NotAvailable:
                // Not on screen after all: keep the controller from staying "showing" for good.
                IsShowing = false;
                _analytics->SendAdShowFailed(r);
                break;
            default: break;
        }
        // Raised for each result, including Skip and Unknown, which reach no analytics call above.
        OnAdOpened.Invoke(r);
    }

    static std::string Prefix(const AdActionParamsPtr& r, const char* what) {
        return "On " + r->MediationName() + " " + what + ": AdType = " + ToString(r->AdType()) + "; ";
    }
    static std::string ErrorPart(const AdActionParamsPtr& r) {
        if (r->ErrorMessage().empty()) return "";
        return "Error Code: " + std::to_string(r->ErrorCode()) + "; Error: " + r->ErrorMessage() + "; ";
    }

private:
    void Subscribe(T* m) {
        m->OnAdRequested.AddListener([this](AdActionParamsPtr r) {
            Orvantis::LogInfo("On " + r->MediationName() + " AdRequested: " + "AdType = " + ToString(r->AdType()));
            _analytics->SendAdRequested(r);
            OnAdRequested.Invoke(r);
        });
        m->OnAdRespond.AddListener([this](AdActionParamsPtr r) {
            Orvantis::LogInfo(Prefix(r, "AdRespond") + "AdNetworkName = " + r->AdNetworkName() + "; " + "Result = " +
                              ToString(r->ActionResultType()) + "; " + ErrorPart(r));
            // Only success and error go to the analytics; other results are just logged and passed
            // on.
            if (r->ActionResultType() == AdActionResultType::Success) _analytics->SendAdLoaded(r);
            if (r->ActionResultType() == AdActionResultType::Error) _analytics->SendAdLoadFailed(r);
            OnAdRespond.Invoke(r);
        });
        m->OnAdTryShow.AddListener([this](AdActionParamsPtr r) {
            _analytics->SendAdTryShow(r);
            OnAdTryShow.Invoke(r);
        });
        m->OnAdOpened.AddListener([this](AdActionParamsPtr r) { AdvertisingServiceOnAdOpened(r); });
        m->OnImpressionDataReceive.AddListener([this](AdActionParamsPtr r) {
            Orvantis::LogInfo("On " + r->MediationName() + " ImpressionDataReceive: " + "AdType = " + ToString(r->AdType()) +
                              "; AdNetworkName = " + r->AdNetworkName() + "; " + "AdFormatName = " + r->AdFormatName());
            _analytics->SendAdImpressionReceived(r);
        });
        m->OnAdClick.AddListener([this](AdActionParamsPtr r) {
            Orvantis::LogInfo(Prefix(r, "AdClick") + "AdNetworkName = " + r->AdNetworkName() + "; Placement = " + r->Placement());
            _analytics->SendAdClicked(r);
            OnAdClick.Invoke(r);
        });
        m->OnAdFullyWatch.AddListener([this](AdActionParamsPtr r) {
            Orvantis::LogInfo(Prefix(r, "Ads Fully Watched") + "AdNetworkName = " + r->AdNetworkName() +
                              "; Placement = " + r->Placement());
            _analytics->SendAdFullyWatched(r);
            OnAdsFullyWatch.Invoke(r);
        });
        m->OnAdNeeded.AddListener([this](AdActionParamsPtr r) { _analytics->SendAdNeeded(r); });
        m->OnAdClosed.AddListener([this](AdActionParamsPtr r) {
            Orvantis::LogInfo(Prefix(r, "AdClosed") + "AdNetworkName = " + r->AdNetworkName() + "; Result = " +
                              ToString(r->ActionResultType()) + "; " + "Placement = " + r->Placement() + "; " + ErrorPart(r));
            // The flag falls first and the callback comes last, so when the caller continues, the
            // close has been reported and a new Show is not refused as still showing.
            IsShowing = false;
            _analytics->SendAdClosed(r);
            OnAdClosed.Invoke(r);
            CallBack(r->ActionResultType());
        });
    }

    IAnalyticsAdsService* _analytics = nullptr;
    AdResultCallback _hideCallback;
};

// Rewarded and interstitial alike: the first module with an ad ready is the one shown.
template <class T>
class FullScreenAdController : public AdvertisingController<T> {
public:
    // Asks the modules in the order their services reported success and stops at the first with an
    // ad. This is not a pure query: AdNeeded goes to each module on the way. If the first has no
    // ad and the second has one, both are told and a third is not. The out pointer may be null,
    // and it is left untouched when the answer is false.
    bool IsAvailable(AdvertisingServiceInfo<T>* out, const std::string& placement) {
        for (auto& info : this->ServiceInfos) {
            info.Module->AdNeeded(placement);
            if (ModuleHasAd(info.Module)) {
                if (out) *out = info;
                return true;
            }
        }
        return false;
    }
    void Show(const std::string& placement, AdResultCallback callback) {
        AdvertisingServiceInfo<T> chosen;
        const bool ready = IsAvailable(&chosen, placement);
        // A refused call answers its own callback directly. Storing it would overwrite the one
        // that belongs to the ad on screen.
        if (this->IsShowing || this->ServiceInfos.empty()) {
            if (callback) callback(AdActionResultType::NotAvailable);
            return;
        }
        this->Remember(std::move(callback));
        this->AdvertisingPlacement = placement;
        if (!ready) {
            this->CallBack(AdActionResultType::NotAvailable);
            return;
        }
        // Set before the module is called, because a module may report a failure from within the
        // call. Set afterwards, the flag would undo that report and block later ads.
        this->IsShowing = true;
        ModuleShow(chosen.Module, placement);
    }
    void Hide(AdResultCallback callback, const char* what) {
        this->IsShowing = false;
        if (callback) callback(AdActionResultType::Error);
        Orvantis::LogWarning(what);
    }

protected:
    // These two hooks hold what differs between module types, so the choice and callback logic
    // above is shared.
    virtual bool ModuleHasAd(T* module) = 0;
    virtual void ModuleShow(T* module, const std::string& placement) = 0;
};

}  // namespace OrvantisSDK
