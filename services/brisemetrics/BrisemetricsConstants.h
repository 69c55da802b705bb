/*
 * Holds the level event names and the level number key; the names match those
 * EveryLevelAnalyticsGame returns, so change both together.
 */
#pragma once
namespace OrvantisSDK {
struct BrisemetricsConstants {
    struct EventName {
        static constexpr const char* LevelStart = "game_start_level";
        static constexpr const char* LevelFinish = "game_complete_level";
        static constexpr const char* LevelFail = "game_fail_level";
    };
    struct ParameterName {
        static constexpr const char* LevelNumber = "level_number";
    };
};
}  // namespace OrvantisSDK
