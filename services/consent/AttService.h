#pragma once
#include "services/consent/IPrivacyPolicyService.h"

namespace OrvantisSDK {
// Desktop behaves like Android: no permission prompt, tracking allowed.
class AttService final : public IAttService {
public:
    bool IsTrackingEnabled() const override { return true; }
    Routine RequestAttAuthorization() override { co_return; }
};
}  // namespace OrvantisSDK
