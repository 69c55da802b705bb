#pragma once
// One per level scene: the black overlay at load, the level start, the single end of the level with its
// rewards and progress writes, and the ways out (next level, same level, menu).
#include <string>
#include <vector>

#include "frame/EventSO.h"
#include "levels/LevelRewards.h"
#include "levels/OwedRewards.h"
#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class Humanoid;
class LevelInfoSO;
class CanvasFader;
class LoadScreen;

class LevelManager : public SceneComponent {
public:
    // The latest created manager; empty once its scene is gone.
    static inline Ref<LevelManager> Instance;

    Ref<Humanoid> Player;
    AssetRef<LevelInfoSO> CurrentLevel;
    std::string MenuSceneName = "MainMenu";
    // Entries that are not IDynamicRewardModule are skipped; cut points may append themselves.
    std::vector<Ref<SceneComponent>> RewardModules;
    // Filled by the reward modules when the level ends; read by the end screens.
    std::vector<LevelRewards::RewardData> DynamicRewards;
    Ref<CanvasFader> Fader;
    Ref<LoadScreen> Loader;
    AssetRef<EventSO> StartEvent;
    AssetRef<EventSO> WinEvent;
    AssetRef<EventSO> FailEvent;

    // The preference int "LevelIndex" (1 when missing): levels won over the whole game plus 1.
    static int GlobalLevelIndex();
    static void GlobalLevelIndex(int value);
    static void GlobalLevelIndexReset();
    // The index from which the menu opens after a level (the scene's GameConfig; 2 without one).
    static int MenuUnlockCount();

    void Awake() override;
    // Pays what an earlier run left owed, before this level begins.
    void Start() override;

    void LevelStart();
    // Acts on the first call only; scene-bound (objectives to a win, the player's death to a loss).
    void LevelEnd(bool isWon);
    void ReturnToMenu();
    void LoadLevel(const std::string& levelName);
    // Without a level asset, the scene that is playing now.
    void LoadCurrentLevel();
    // The selected mission's current level; false (nothing loaded) without a selected mission.
    bool LoadNextLevel();

    bool IsEndCalled() const { return _endCalled; }
    // What the level's end owes (stored with its progress); empty before the end.
    const std::optional<OwedRewards>& Owed() const { return _owed; }
    // The end screens' payment: pays the owed record and clears it, in one transaction, once.
    OwedRewards::Payment ClaimOwed();

private:
    OwedRewards MakeOwed(bool isWon) const;

    bool _endCalled = false;
    std::optional<OwedRewards> _owed;
    bool _claimed = false;
};
