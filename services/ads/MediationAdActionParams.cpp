/*
 * Copies the SDK's ad information into a record twice, as typed fields and as named impression
 * parameters.
 */
#include "services/ads/MediationAdActionParams.h"

namespace OrvantisSDK {

MediationAdActionParams::MediationAdActionParams(std::string mediationName, OrvantisSDK::AdType adType,
                                                 AdActionResultType result, const AdsSdk::AdInfo& info)
    : AbstractAdActionParams(std::move(mediationName), adType, result) {
    // An empty placement leaves the record's own field untouched, though the impression parameter
    // below is still written.
    if (!info.placement.empty()) SetPlacement(info.placement);
    SetAdNetworkName(info.networkName);
    SetAdFormatName(info.format);
    SetCountryCode(AdsSdk::CountryCode());
    SetRevenue(info.revenue);
    SetImpressionParameter("adUnitId", info.adUnitId);
    SetImpressionParameter("adFormat", info.format);
    SetImpressionParameter("networkName", info.networkName);
    SetImpressionParameter("placement", info.placement);
    // Read back from the record, so SetRevenue has to come first; the country code follows the
    // same order.
    SetImpressionParameter("revenue", Revenue());
    SetImpressionParameter("countryCode", CountryCode());
    SetImpressionParameter("networkPlacement", info.networkPlacement);
}

}  // namespace OrvantisSDK
