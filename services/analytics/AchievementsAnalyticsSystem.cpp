/*
 * Forwards reward events from the scene's achievement system to product analytics. Start
 * subscribes once, Report handles each event, and OnDestroy removes the listener.
 */
#include "services/analytics/AchievementsAnalyticsSystem.h"

#include <exception>

#include "meta/achievements/AchievementsSystem.h"
#include "platform/core/Log.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "services/analytics/ProductAnalyticsReach.h"

using Achievements::AchievementDataSO;
using Achievements::AchievementsSystem;

void AchievementsAnalyticsSystem::Start() {
    AchievementsSystem* system = AchievementsSystem::Instance.Get();
    if (!system) {
        Log::Error("AchievementsAnalyticsSystem: no achievement system in the scene; claimed rewards are not reported");
        return;
    }
    // Bound to this component and removed with it, so a system that outlives it keeps no stale sender.
    _token = system->RewardEvent.AddListener(this, [](AchievementDataSO* a) { Report(a); });
}

void AchievementsAnalyticsSystem::OnDestroy() {
    // The instance is looked up again because the achievement system may already be gone when this
    // component is destroyed.
    if (AchievementsSystem* system = AchievementsSystem::Instance.Get()) system->RewardEvent.RemoveListener(_token);
}

// Exceptions stop here and are logged, so a failed report does not disturb whoever raised the
// reward event.
void AchievementsAnalyticsSystem::Report(const AchievementDataSO* achievement) {
    if (!achievement) return;
    try {
        ProductAnalyticsSdk* sdk = OrvantisSDK::ProductAnalyticsOrDrop(EventName);
        // Without an SDK the report ends here, and the info line is not written either.
        if (!sdk) return;
        sdk->ReportEvent(EventName, nlohmann::ordered_json{{"placement", achievement->name}});
        Log::Info(std::string(EventName) + " " + achievement->name);
    } catch (const std::exception& e) {
        Log::Error(std::string("Analytics event failed: ") + EventName + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Analytics event failed: ") + EventName);
    }
}
