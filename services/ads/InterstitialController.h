/*
 * Gives the shared full-screen controller its interstitial form. The public methods forward to the
 * base class, and the two overrides translate its generic module questions into IInterstitial
 * calls.
 */
#pragma once
#include "services/ads/AdvertisingController.h"
#include "services/ads/InterstitialModuleImplementor.h"

namespace OrvantisSDK {
class InterstitialController final : public FullScreenAdController<IInterstitial> {
public:
    bool IsInterstitialAvailable(AdvertisingServiceInfo<IInterstitial>* info, const std::string& placement) {
        return IsAvailable(info, placement);
    }
    void ShowInterstitial(const std::string& placement, AdResultCallback callback) { Show(placement, std::move(callback)); }
    void HideInterstitial(AdResultCallback callback) {
        // The text is passed along for the base Hide to use; nothing here closes an interstitial.
        Hide(std::move(callback), "HideInterstitial method for IInterstitial not implemented");
    }

protected:
    bool ModuleHasAd(IInterstitial* m) override { return m->IsInterstitialAvailable(); }
    void ModuleShow(IInterstitial* m, const std::string& placement) override { m->ShowInterstitial(placement); }
};
}  // namespace OrvantisSDK
