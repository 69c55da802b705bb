#pragma once
#include "platform/sdk/AdsSdk.h"
#include "services/ads/AbstractAdActionParams.h"

namespace OrvantisSDK {

// A record filled from the mediation SDK's ad information.
class MediationAdActionParams final : public AbstractAdActionParams {
public:
    MediationAdActionParams(std::string mediationName, OrvantisSDK::AdType adType, AdActionResultType result,
                            const AdsSdk::AdInfo& info);
};

}  // namespace OrvantisSDK
