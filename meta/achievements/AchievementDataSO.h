#pragma once
// One achievement: the statistic key it follows, the value at which it opens (0 or less: opened
// explicitly), its texts and icons, and the reward lines a claim pays.
#include <string>
#include <vector>

#include "levels/LevelRewards.h"
#include "platform/core/Assets.h"

namespace Achievements {

class AchievementDataSO : public DataAsset {
public:
    // The statistic (and opening) key; several achievements may share one.
    std::string Key;
    int ValueForOpen = 1;
    AssetRef<Sprite> OpenedIcon, ClosedIcon;
    std::string Header, Description;
    std::vector<LevelRewards::RewardData> Rewards;

    // Opened explicitly rather than by its statistic.
    bool IsAchievement() const { return ValueForOpen <= 0; }
    // The key's statistic brought into [0, ValueForOpen].
    int Value() const;
    bool IsOpened() const;

    bool CanGetRewards();
    void SetRewardsReceived();
    void RewardsReset();

    void Read(const Json& json) override;
};

}  // namespace Achievements
