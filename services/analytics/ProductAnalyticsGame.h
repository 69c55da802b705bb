#pragma once
// Level events for the product analytics back end: every level, failures included, each with its level number.
#include "services/analytics/EveryLevelAnalyticsGame.h"

namespace OrvantisSDK {

class ProductAnalyticsGame final : public EveryLevelAnalyticsGame {
public:
    ProductAnalyticsGame(IAnalyticsGameService* gameService, IAnalytics* analytics)
        : EveryLevelAnalyticsGame("ProductAnalyticsGame", gameService, analytics) {}
};

}  // namespace OrvantisSDK
