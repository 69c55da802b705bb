/*
 * Maps an ad type and a report to an event name through a fixed table.
 */
#include "services/analytics/AdAnalyticsEvents.h"

namespace OrvantisSDK {

std::string AdAnalyticsEvents::Name(AdType adType, Report report) {
    // Columns: banner, interstitial, rewarded video.
    static const char* const names[][3] = {
        {"ad_banner_request", "ad_inter_request", "ad_reward_request"},
        {"ad_banner_response", "ad_inter_response", "ad_reward_response"},
        {"ad_banner_response_error", "ad_inter_response_error", "ad_reward_response_error"},
        {"", "ad_inter_needed", "ad_reward_needed"},
        {"", "ad_inter_try_show", "ad_reward_try_show"},
        {"ad_banner_visible", "ad_inter_show", "ad_reward_show"},
        {"", "ad_inter_show_error", "ad_reward_show_error"},
        {"", "", "ad_reward_full"},
        {"ad_banner_visible", "ad_inter_close", "ad_reward_close"},
        {"ad_banner_click", "ad_inter_click", "ad_reward_click"},
        {"ad_banner_ilrd", "ad_inter_ilrd", "ad_reward_ilrd"},
    };
    // The report's enum value is the row, so table rows and Report must keep the same order. An
    // interstitial's Closed is row 8, column 1, which gives ad_inter_close. Ad types without a
    // column return an empty name before the table is read.
    int column = -1;
    switch (adType) {
        case AdType::Banner: column = 0; break;
        case AdType::Interstitial: column = 1; break;
        case AdType::RewardedVideo: column = 2; break;
        default: return {};
    }
    return names[static_cast<int>(report)][column];
}

}  // namespace OrvantisSDK
