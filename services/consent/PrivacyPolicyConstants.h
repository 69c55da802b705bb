#pragma once
namespace OrvantisSDK {
struct PrivacyPolicyConstants {
    // 0 or absent: not accepted; anything else: accepted.
    static constexpr const char* GdprKey = "OrvantisGDPR";
};
}  // namespace OrvantisSDK
