/*
 * Names the ad kinds and the results of an ad action, with text forms for logs and messages.
 */
#pragma once
// Ad kinds and the outcome of an ad action, shared by the whole service layer.
#include <string>

namespace OrvantisSDK {

// Each kind is its own bit, so kinds can be combined: RewardedVideo | Banner is 5.
enum class AdType { None = 0, RewardedVideo = 1, Interstitial = 2, Banner = 4 };
// Plain codes, not bits; they are not meant to be combined.
enum class AdActionResultType { Unknown = -1, Error = 0, Success = 1, Skip = 2, NoInternet = 3, NotAvailable = 4 };

inline AdType operator|(AdType a, AdType b) { return static_cast<AdType>(static_cast<int>(a) | static_cast<int>(b)); }
inline AdType operator&(AdType a, AdType b) { return static_cast<AdType>(static_cast<int>(a) & static_cast<int>(b)); }

inline std::string ToString(AdType t) {
    switch (t) {
        case AdType::None: return "None";
        case AdType::RewardedVideo: return "RewardedVideo";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Banner: return "Banner";
    }
    // Reached by combined values, which have no name: 5 becomes "5".
    return std::to_string(static_cast<int>(t));
}

inline std::string ToString(AdActionResultType r) {
    switch (r) {
        case AdActionResultType::Unknown: return "Unknown";
        case AdActionResultType::Error: return "Error";
        case AdActionResultType::Success: return "Success";
        case AdActionResultType::Skip: return "Skip";
        case AdActionResultType::NoInternet: return "NoInternet";
        case AdActionResultType::NotAvailable: return "NotAvailable";
    }
    // A number outside the named results is printed as it is.
    return std::to_string(static_cast<int>(r));
}

}  // namespace OrvantisSDK
