/*
 * Carries the popup's four label texts from settings to view.
 */
#pragma once
#include <string>

namespace OrvantisSDK {
struct PrivacyPolicyTexts {
    std::string Header;
    std::string Description;
    std::string Link;
    std::string AcceptButton;
};
}  // namespace OrvantisSDK
