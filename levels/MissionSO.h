#pragma once
// One mission: its levels in play order and, in the preference store under keys starting with Key, the
// pointer to the level to play next, the win counter, the active flag and the per-level completion flags.
#include <string>
#include <vector>

#include "levels/LevelInfoSO.h"
#include "platform/core/Assets.h"

class MissionSO : public DataAsset {
public:
    std::string Key = "Stack 1";
    // Asset paths in the JSON; an entry that does not load stays as an empty slot (reported on use).
    std::vector<Ref<LevelInfoSO>> Levels;
    bool AllwaysActive = true;
    int StartLoopOffset = 0;

    // The pointer: index into Levels of the level to play next. Writing stores and flushes.
    int LevelIndex() const;
    void LevelIndex(int value);
    // Wins of this mission so far plus 1. Writing stores and flushes.
    int LevelCounter() const;
    void LevelCounter(int value);

    bool IsActive() const;
    void SetActive(bool state);

    // The level at the pointer; a pointer outside the list is first brought back into it and stored.
    // nullptr (with an error line) for a mission without levels.
    LevelInfoSO* GetLevel();
    bool IsLevelComplete(int index) const;
    void SetLevelComplite(int index, bool state);
    int GetCompletedLevelCount() const;
    float GetProgress() const;
    bool IsComplite() const;
    void CompleteLevel();
    // After a win: the next level, or back to StartLoopOffset after the last; the counter grows by one.
    void NextLevel();
    void LevelIndexReset();
    void CompleteAll();
    void UnCompleteAll();

    int LevelCount() const { return static_cast<int>(Levels.size()); }
    std::string ActiveKey() const { return Key + "_active"; }
    std::string CounterKey() const { return Key + "_counter"; }
    // Empty when there is no level at index.
    std::string LevelCompleteKey(int index) const;

    void Read(const Json& json) override;

private:
    LevelInfoSO* LevelAt(int index) const;
    // LevelCompleteKey kept per level, for the menu's checks every frame; empty for a missing level.
    const std::string& KeptCompleteKey(int index) const;
    mutable std::vector<std::string> _completeKeys;
};
