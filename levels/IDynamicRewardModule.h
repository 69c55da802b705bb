#pragma once
// Something that earned rewards during the level and adds them to the level's list when it ends.
class IDynamicRewardModule {
public:
    virtual ~IDynamicRewardModule() = default;
    // Appends the earned lines to LevelManager::Instance's DynamicRewards.
    virtual void Reward(bool isWon) = 0;
};
