#pragma once
// One level: the scene to load, its recommended strength, experience and rewards. Its own flags (completed,
// unlocked) are kept under keys made from SceneName; the mission keeps the flags the flow uses.
#include <string>
#include <vector>

#include "levels/LevelRewards.h"
#include "platform/core/Assets.h"

class LevelInfoSO : public DataAsset {
public:
    std::string Name;
    std::string SceneName;
    int NeedHealth = 0;
    int NeedWeaponPower = 0;
    int DifficultyCount = 4;
    int Expirience = 0;
    std::vector<LevelRewards::RewardData> Rewards;

    bool IsCompleted() const;
    void Complete();
    bool IsUnlocked() const;
    void Unlock();
    void Lock();

    // 0 (easy) to 3 from how far the player falls short of the recommended health and weapon power.
    int GetDifficulty(int playerHealth, int weaponPower) const;
    static float DifficultyCalc(int current, int target, int difficultyCount);
    static int PointsToDifficulty(float points);

    std::string CompletedKey() const { return SceneName + "_level_completed"; }
    std::string UnlockedKey() const { return SceneName + "_level_unlocked"; }

    void Read(const Json& json) override;
};
