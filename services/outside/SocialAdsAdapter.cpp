/*
 * Passes the audience-network start and the data-processing options straight to the social SDK,
 * holding no state.
 */
#include "services/outside/SocialAdsAdapter.h"

#include "platform/sdk/SocialSdk.h"

namespace OrvantisSDK {

void SocialAdsAdapter::Initialize() { SocialSdk::AudienceNetworkInitialize(); }
void SocialAdsAdapter::SetDataProcessingOptions() { SocialSdk::SetDataProcessingOptions({"LDU"}); }

}  // namespace OrvantisSDK
