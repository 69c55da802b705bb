/*
 * Gives the ad type as a lower-case word and throws for None or a combined type, which has no
 * single word.
 */
#include "services/ads/AbstractAdActionParams.h"

#include <stdexcept>

namespace OrvantisSDK {

std::string AbstractAdActionParams::AdTypeName() const {
    switch (_adType) {
        case AdType::RewardedVideo: return "video";
        case AdType::Interstitial: return "interstitial";
        case AdType::Banner: return "banner";
        default: throw std::out_of_range("Unsupported AdType: " + ToString(_adType));
    }
}

}  // namespace OrvantisSDK
