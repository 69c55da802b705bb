/*
 * Sends each level start, win and loss along two routes: first the service layer, with the global
 * level index, then the product-analytics SDK, with the selected mission's key and counter. The
 * three public methods differ only in the Kind they pass to Report.
 */
#include "services/LevelAnalytics.h"

#include "levels/LevelManager.h"
#include "levels/MissionController.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

void LevelAnalytics::StartLevelEvent() { Report(Kind::Start); }
void LevelAnalytics::WinEvent() { Report(Kind::Win); }
void LevelAnalytics::LoseEvent() { Report(Kind::Lose); }

void LevelAnalytics::Report(Kind kind) {
    try {
        const int index = LevelManager::GlobalLevelIndex();
        // Indexed by Kind, as is the names table below, so both must keep the order Start, Win,
        // Lose.
        static const char* const words[] = {"Start ", "\xE8\xB5\xA2", "Lose "};  // the win's word is 赢
        Orvantis::LogInfo(words[static_cast<int>(kind)] + std::to_string(index));
        if (kind == Kind::Start)
            Orvantis::NotifyLevelStart(index, nullptr);
        else
            Orvantis::NotifyLevelCompleted(index, kind == Kind::Win, nullptr);

        MissionSO* mission = MissionController::Selected.Get();
        // The service layer has been notified by now; without a mission only the SDK event is left
        // out.
        if (!mission) return;
        static const char* const names[] = {"game_start_level_", "game_complete_level", "game_fail_level"};
        const std::string name = names[static_cast<int>(kind)] + mission->Key;
        const int counter = mission->LevelCounter();
        Orvantis::LogInfo(name + " " + std::to_string(counter));
        // Without the product-analytics SDK (switched off, or its start failed) there is no one to tell.
        ProductAnalyticsSdk* sdk = ProductAnalyticsSdk::Instance();
        if (!sdk) return;
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        parameters["level_number"] = counter;
        sdk->ReportEvent(name, parameters);
        sdk->SendEventsBuffer();
    } catch (const std::exception& e) {
        // Catches what derives from std::exception, from either route, so it does not reach the
        // level's event.
        Orvantis::LogError(std::string("Level analytics failed: ") + e.what());
    }
}

}  // namespace OrvantisSDK
