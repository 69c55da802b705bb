/*
 * Carries ad reports to the attribution back end by two separate paths. A fully watched ad is
 * checked against the view count held by the ads service and, at a milestone, becomes a named
 * event sent through the analytics service. An impression skips that service and goes straight to
 * the SDK as revenue, then to the facade's event log.
 */
#include "services/outside/AttributionAnalyticsAds.h"

#include "platform/sdk/AttributionSdk.h"
#include "services/Orvantis.h"
#include "services/OrvantisConstants.h"
#include "services/ServiceText.h"

namespace OrvantisSDK {

void AttributionAnalyticsAds::SendAdFullyWatched(const AdActionParamsPtr& r) {
    const AdType type = r->AdType();
    if (type == AdType::RewardedVideo) {
        const int n = _adsService->GetFullViewsCount(type);
        // A count of 5 sends af_ad_reward5 and 10 sends af_ad_reward10; 7 fails the remainder test
        // and 15 is over the limit.
        if (n <= 10 && n % 5 == 0) _analytics->SendEvent("af_ad_reward" + std::to_string(n), EventProperties::object());
    } else if (type == AdType::Interstitial) {
        const int n = _adsService->GetFullViewsCount(type);
        // The same test with a higher limit, so 15 still sends an event and 20 does not.
        if (n <= 15 && n % 5 == 0) _analytics->SendEvent("af_ad_interstitial" + std::to_string(n), EventProperties::object());
    } else {
        Orvantis::LogWarning(fmt::format("{0}: Not supported AdType ({1})", "AttributionAnalyticsAds", ToString(type)));
    }
}

void AttributionAnalyticsAds::SendAdImpressionReceived(const AdActionParamsPtr& r) {
    const std::string& mediation = r->MediationName();
    // Custom serves the editor's ads and is also the fallback: an unknown mediation name is logged
    // as an error, but its revenue is still reported.
    AttributionSdk::MediationNetwork network = AttributionSdk::MediationNetwork::Custom;
    if (mediation == OrvantisConstants::MediationServiceName)
        network = AttributionSdk::MediationNetwork::Main;
    else if (mediation == OrvantisConstants::SecondaryMediationServiceName)
        network = AttributionSdk::MediationNetwork::Secondary;
    else if (mediation != OrvantisConstants::EditorServiceName)
        Orvantis::LogError("Not supported mediation: " + ServiceText::Escaped(mediation) + ".");
    // The amount is passed on without conversion, so Revenue() has to be in the currency named
    // here.
    AttributionSdk::LogAdRevenue(r->AdNetworkName(), network, r->Revenue(), Currency);
    Orvantis::LogEvent(AttributionSdk::Name,
                       fmt::format("Mediation: {0}, AdNetwork: {1}, Revenue: {2}", ServiceText::Escaped(mediation),
                                   ServiceText::Escaped(r->AdNetworkName()), r->Revenue()),
                       EventProperties::object());
}

}  // namespace OrvantisSDK
