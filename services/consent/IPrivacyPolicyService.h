/*
 * Declares the consent and tracking permission contracts, whose requests are coroutines so that
 * start-up can wait for an answer.
 */
#pragma once
#include <string>

#include "platform/core/Routine.h"
#include "services/Settings.h"

namespace OrvantisSDK {
class IPrivacyPolicyService {
public:
    virtual ~IPrivacyPolicyService() = default;
    virtual std::string PrivacyPolicyLink() const = 0;
    virtual Routine InitializeGDPR() = 0;
    virtual void AcceptPrivacyPolicy() = 0;
    virtual void SetupNecessaryParameters(const PrivacyPolicySettings& settings) = 0;
};

class IAttService {
public:
    virtual ~IAttService() = default;
    virtual bool IsTrackingEnabled() const = 0;
    // The routine hands back no answer; read IsTrackingEnabled once it has ended.
    virtual Routine RequestAttAuthorization() = 0;
};
}  // namespace OrvantisSDK
