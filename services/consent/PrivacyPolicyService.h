#pragma once
#include "services/consent/IPrivacyPolicyService.h"

namespace OrvantisSDK {

class PrivacyPolicyService final : public IPrivacyPolicyService {
public:
    explicit PrivacyPolicyService(const PrivacyPolicySettings& settings) { SetupNecessaryParameters(settings); }
    std::string PrivacyPolicyLink() const override { return _settings.AndroidPrivacyPolicyLink; }
    // Shows the consent popup and waits until it is accepted (at once when it already was).
    Routine InitializeGDPR() override;
    void AcceptPrivacyPolicy() override;
    void SetupNecessaryParameters(const PrivacyPolicySettings& settings) override { _settings = settings; }

private:
    PrivacyPolicySettings _settings;
};

}  // namespace OrvantisSDK
