#pragma once
#include "platform/AdsSdk.h"
#include "services/AbstractAdActionParams.h"

namespace OrvantisSDK {

// A record filled from the mediation SDK's ad information.
class MediationAdActionParams final : public AbstractAdActionParams {
public:
    MediationAdActionParams(std::string mediationName, OrvantisSDK::AdType adType, AdActionResultType result,
                            const AdsSdk::AdInfo& info);
};

}  // namespace OrvantisSDK
