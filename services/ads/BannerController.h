/*
 * Shows one banner at a time and answers the caller through the callback remembered by the base
 * class. The answer is given at once when a banner is already up or none is available, and
 * otherwise when the opened event arrives.
 */
#pragma once
#include <optional>

#include "services/ads/AdvertisingController.h"
#include "services/ads/BannerModuleImplementor.h"

namespace OrvantisSDK {
class BannerController final : public AdvertisingController<IBanner> {
public:
    std::optional<AdvertisingServiceInfo<IBanner>> ActiveServiceInfo;

    bool IsBannerAvailable(AdvertisingServiceInfo<IBanner>* out) {
        // List order is priority: the first module that has a banner wins.
        for (auto& info : ServiceInfos)
            if (info.Module->IsBannerAvailable()) {
                if (out) *out = info;
                return true;
            }
        return false;
    }
    void ShowBanner(const std::string& placement, AdResultCallback callback) {
        // An empty placement keeps the previous one.
        if (!placement.empty()) AdvertisingPlacement = placement;
        // A visibility refresh without a callback keeps the caller's pending one.
        if (callback) Remember(std::move(callback));
        if (IsShowing) return CallBack(AdActionResultType::Success);
        if (ServiceInfos.empty()) return CallBack(AdActionResultType::NotAvailable);
        AdvertisingServiceInfo<IBanner> info;
        if (!IsBannerAvailable(&info)) return CallBack(AdActionResultType::NotAvailable);
        // This state is set before the module call because that call may raise the opened event
        // before it returns, as MediationBannerModule does for a loaded banner.
        ActiveServiceInfo = info;
        IsShowing = true;
        info.Module->ShowBanner(AdvertisingPlacement);
    }
    void HideBanner(AdResultCallback callback) {
        if (!IsShowing) {
            if (callback) callback(AdActionResultType::Success);
            return;
        }
        if (ActiveServiceInfo) {
            // Cleared before the module call, so listeners of the close event already see no
            // banner showing. ActiveServiceInfo is reset only afterwards, because the call goes
            // through it.
            IsShowing = false;
            ActiveServiceInfo->Module->HideBanner();
            ActiveServiceInfo.reset();
            if (callback) callback(AdActionResultType::Success);
            return;
        }
        if (callback) callback(AdActionResultType::Error);
        Orvantis::LogInfo("No active banner showing");
    }

protected:
    void AdvertisingServiceOnAdOpened(const AdActionParamsPtr& r) override {
        AdvertisingController::AdvertisingServiceOnAdOpened(r);
        CallBack(r->ActionResultType());
    }
};
}  // namespace OrvantisSDK
