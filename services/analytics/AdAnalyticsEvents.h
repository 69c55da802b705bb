#pragma once
// The ad event names and parameter keys as the analytics back ends know them.
#include <string>

#include "services/ads/AdType.h"

namespace OrvantisSDK {

struct AdAnalyticsEvents {
    struct Parameters {
        static constexpr const char* Mediation = "med";
        static constexpr const char* Version = "ver";
        static constexpr const char* Number = "num";
        static constexpr const char* Retry = "retry";
        static constexpr const char* ErrorCode = "errcode";
        static constexpr const char* ErrorText = "errtext";
        static constexpr const char* Visible = "visible";
        static constexpr const char* AdInCache = "ad_in_cache";
        static constexpr const char* Placement = "placement";
        static constexpr const char* AdNetwork = "ad_network";
    };

    static constexpr const char* MediationInit = "med_sdk_init";
    static constexpr const char* MediationInitSuccess = "med_sdk_init_success";
    static constexpr const char* MediationInitError = "med_sdk_init_error";

    enum class Report { Requested, Loaded, LoadFailed, Needed, TryShow, Show, ShowFailed, FullyWatched, Closed, Clicked, Impression };

    // The event of a report for an ad type; empty when that type has none.
    static std::string Name(AdType adType, Report report);
};

}  // namespace OrvantisSDK
