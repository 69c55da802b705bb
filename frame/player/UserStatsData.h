#pragma once
// The player's experience: one stored total; the level is derived from the level table. Every write is
// flushed.
#include <string>

#include "frame/player/UserLevelsDataSO.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class UserStatsData : public SceneComponent {
public:
    std::string ExpiriencePPKey = "UserExpirience";
    AssetRef<UserLevelsDataSO> LevelsData;
    SceneEvent<> ExpirienceChangedEvent;
    SceneEvent<> LevelUpEvent;

    // The stored total; writing stores and flushes but raises nothing.
    int Expirience() const;
    void Expirience(int value);
    int Level() const { return CalculateLevelOfExp(Expirience()); }

    // The smallest level i with exp < S(i + 1); the last level once exp reaches the total; -1 without a table.
    int CalculateLevelOfExp(int exp) const;
    int GetLevelExpMin(int level) const;
    int GetLevelExpMax(int level) const;
    int GetLevelExpSize(int level) const;
    int GetLevelExpMin() const { return GetLevelExpMin(Level()); }
    int GetLevelExpMax() const { return GetLevelExpMax(Level()); }
    int GetLevelExpSize() const { return GetLevelExpSize(Level()); }
    // Progress inside the current level.
    int GetLevelExp() const { return Expirience() - GetLevelExpMin(); }
    int GetExpOfLevel(int levelIndex) const;
    // The size of the table's last level; false with 0 without a table.
    bool TryGetMaxExpirience(int& max) const;

    // Adds (value may be negative), capped at the table's total; raises LevelUpEvent when the level rose,
    // then ExpirienceChangedEvent.
    void AddExpirience(int value);
    // Stores, flushes and raises ExpirienceChangedEvent, never LevelUpEvent.
    void SetExpirience(int value);
    void Load() {}
    void Save() {}

private:
    // Level sizes, empty when the table is missing.
    const std::vector<UserLevelsDataSO::Data>& Table() const;
    int64_t Sum(int count) const;
};
