#pragma once
// Statistics by key and the achievements that follow them. A counting achievement opens when its key's
// statistic reaches its value, a plain one when it is opened explicitly; an open achievement pays its
// rewards once. Everything lives in the preference store; the instance (the first live one, placed with
// the frame singletons of every scene) holds the list and the events.
#include <string>
#include <vector>

#include "meta/achievements/AchievementsListSO.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

namespace Achievements {

class AchievementsSystem : public SceneComponent {
public:
    static constexpr const char* AchievementsPPPrefix = "Achievements_";
    static constexpr const char* StatPPPrefix = "AchievementsStat_";
    static constexpr const char* RewardPPPrefix = "AchievementsReward_";

    // The first live instance; a later one leaves it in place while it lives.
    static inline Ref<AchievementsSystem> Instance;
    static bool Initialized() { return static_cast<bool>(Instance); }

    AssetRef<AchievementsListSO> AchievementsList;
    // Its state or progress changed.
    SceneEvent<AchievementDataSO*> UpdateEvent;
    // It is open after a change.
    SceneEvent<AchievementDataSO*> OpenEvent;
    // Its rewards were claimed.
    SceneEvent<AchievementDataSO*> RewardEvent;

    void Awake() override;

    // Statistics are kept without an instance too; only the events need one.
    static int GetStat(const std::string& key);
    // Statistics only grow: unless setIsValueLess, a value not above the stored one changes nothing.
    static void SetStat(const std::string& key, int value, bool setIsValueLess);
    static void AddStat(const std::string& key, int value);
    // Stores 0 and makes the key's claimed rewards claimable again.
    static void ResetStat(const std::string& key);

    // Opens or closes the first achievement of the key; false when there is none.
    static bool OpenAchievement(const std::string& key, bool open);
    // Whether the first achievement of the key is open.
    static bool GetAchievement(const std::string& key);
    static std::vector<AchievementDataSO*> GetAchievementsByKey(const std::string& key);
    static bool TryGetAchievementByKey(const std::string& key, AchievementDataSO*& achievementData);
    static bool TryGetAchievementByName(const std::string& name, AchievementDataSO*& achievementData);

    static bool CanGetRewards(const AchievementDataSO* achievement);
    static void SetRewardsReceived(AchievementDataSO* achievement);
    static void RewardsReset(AchievementDataSO* achievement, bool notification);
    // Marks the rewards claimed and pays them in one store transaction, then raises UpdateEvent and
    // RewardEvent. Nothing is marked or paid when a line cannot be paid or the store refuses; false then,
    // and when there is nothing to claim.
    static bool ClaimRewards(AchievementDataSO* achievement);

    static void ResetAll();
    void ResetAll_Editor();

private:
    static const std::vector<Ref<AchievementDataSO>>* List();
    static void RaiseUpdate(AchievementDataSO* achievement);
    static void RaiseOpen(AchievementDataSO* achievement);
};

}  // namespace Achievements
