/*
 * Raises the shared ad events and decides how a close is reported. A show clears the watched flag,
 * a full watch sets it, and CloseNow reads it and clears it again.
 */
#include "services/ads/EventAdsImplementor.h"

#include "services/ads/IAdvertisingService.h"

namespace OrvantisSDK {

void EventAdsImplementor::Invoke_OnAdShow(AdActionParamsPtr record) {
    isFullyWatched = false;
    OnAdOpened.Invoke(record);
}

void EventAdsImplementor::Invoke_OnAdFullyWatch(AdActionParamsPtr record) {
    isFullyWatched = true;
    OnAdFullyWatch.Invoke(record);
}

void EventAdsImplementor::Invoke_OnAdHide(AdActionParamsPtr record) { CloseNow(record); }

void EventAdsImplementor::CloseNow(const AdActionParamsPtr& record) {
    // Only a rewarded video can end as Skip: closed unwatched it gives false, while an unwatched
    // interstitial gives true. The result replaces whatever the record carried before.
    const bool success = isFullyWatched || AdType() != AdType::RewardedVideo;
    record->SetActionResultType(success ? AdActionResultType::Success : AdActionResultType::Skip);
    OnAdClosed.Invoke(record);
    isFullyWatched = false;
}

AdActionParamsPtr EventAdsImplementor::CreateAdActionParameters(AdActionResultType result, const std::string& placement) const {
    auto record = std::make_shared<AbstractAdActionParams>(_service ? _service->ServiceName() : std::string(), AdType(), result);
    // A placement made only of spaces and tabs counts as not set.
    if (!placement.empty() && placement.find_first_not_of(" \t") != std::string::npos) record->SetPlacement(placement);
    return record;
}

}  // namespace OrvantisSDK
