#pragma once
// The game's own events go straight to the product-analytics SDK. Without its live object (switched off in
// the settings, refused by the consent, or a run that skipped the start-up) an event is dropped: holding it
// back would send it later without the consent it never had, and a run without the SDK never drains a queue.
// One warning says so until the SDK comes back, rather than an error line per event.
#include <string_view>

class ProductAnalyticsSdk;

namespace OrvantisSDK {

// The SDK's live object, or nullptr after the one warning for `eventName`.
ProductAnalyticsSdk* ProductAnalyticsOrDrop(std::string_view eventName);

}  // namespace OrvantisSDK
