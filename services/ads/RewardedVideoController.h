/*
 * Fits rewarded videos to the generic full-screen controller. The public methods pass their
 * arguments on to the base class, which reaches a module through the two overrides at the end.
 */
#pragma once
// The service layer's rewarded-video controller (not the game's reward button of the same short name).
#include "services/ads/AdvertisingController.h"
#include "services/ads/RewardedVideoModuleImplementor.h"

namespace OrvantisSDK {
class RewardedVideoController final : public FullScreenAdController<IRewardedVideo> {
public:
    bool IsRewardedVideoAvailable(AdvertisingServiceInfo<IRewardedVideo>* info, const std::string& placement) {
        return IsAvailable(info, placement);
    }
    void ShowVideo(const std::string& placement, AdResultCallback callback) { Show(placement, std::move(callback)); }
    // The text is handed to Hide along with the callback and names the unimplemented operation.
    void HideRewardedVideo(AdResultCallback callback) {
        Hide(std::move(callback), "HideRewardedVideo method for IRewardedVideo not implemented");
    }

protected:
    // Asks the module each time; no answer is stored here.
    bool ModuleHasAd(IRewardedVideo* m) override { return m->IsVideoAvailable(); }
    void ModuleShow(IRewardedVideo* m, const std::string& placement) override { m->ShowVideo(placement); }
};
}  // namespace OrvantisSDK
