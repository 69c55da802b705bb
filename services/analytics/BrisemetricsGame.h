#pragma once
// Level events for the maker-side analytics back end: every level, failures included, each with its level number.
#include "services/analytics/EveryLevelAnalyticsGame.h"

namespace OrvantisSDK {

class BrisemetricsGame final : public EveryLevelAnalyticsGame {
public:
    BrisemetricsGame(IAnalyticsGameService* gameService, IAnalytics* analytics)
        : EveryLevelAnalyticsGame("BrisemetricsGame", gameService, analytics) {}
};

}  // namespace OrvantisSDK
