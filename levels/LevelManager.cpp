#include "levels/LevelManager.h"

#include "frame/ClampToInt32.h"
#include "frame/GameConfig.h"
#include "frame/StoredValues.h"
#include "frame/LoadScreen.h"
#include "frame/ui/CanvasFader.h"
#include "levels/LevelInfoSO.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"
#include "levels/IDynamicRewardModule.h"
#include "levels/LevelUpScreen.h"
#include "levels/WinScreen.h"
#include "meta/rewards/RewardItemSO.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"

namespace {
constexpr const char* kLevelIndexKey = "LevelIndex";

void Raise(const AssetRef<EventSO>& channel) {
    if (EventSO* c = channel.Get()) c->Call();
}
}  // namespace

int LevelManager::GlobalLevelIndex() { return StoredValues::Count(kLevelIndexKey, 1); }

void LevelManager::GlobalLevelIndex(int value) {
    PreferenceStore::SetInt(kLevelIndexKey, value);
    PreferenceStore::Flush();
}

void LevelManager::GlobalLevelIndexReset() { GlobalLevelIndex(0); }

void LevelManager::Awake() {
    Instance = this;
    // The level opens black; LevelStart fades it in.
    if (CanvasFader* fader = Fader.Get()) {
        fader->gameObject()->SetActive(true);
        fader->SetAlpha(1);
    }
}

void LevelManager::Start() {
    // A record stored by this level's own end (one that came before the first frame) is the end
    // screen's to pay.
    if (!_endCalled) OwedRewards::PayLeftOver();
}

OwedRewards LevelManager::MakeOwed(bool isWon) const {
    OwedRewards owed;
    Scene* scene = gameObject()->scene();
    owed.Level = scene ? scene->name : gameObject()->name;
    owed.Rewards = DynamicRewards;
    // A loss pays only what was earned during the level.
    if (!isWon) return owed;
    if (LevelInfoSO* level = CurrentLevel.Get()) {
        owed.Expirience = level->Expirience;
        owed.Rewards.insert(owed.Rewards.end(), level->Rewards.begin(), level->Rewards.end());
    }
    if (WinScreen* win = FindObjectOfType<WinScreen>(true))
        if (LevelUpScreen* levelUp = win->LevelUp.Get())
            if (levelUp->Reward.Item) owed.LevelUpReward = levelUp->Reward;
    return owed;
}

OwedRewards::Payment LevelManager::ClaimOwed() {
    if (!_owed || _claimed) return {};
    _claimed = true;
    return _owed->Claim();
}

void LevelManager::LevelStart() {
    if (CanvasFader* fader = Fader.Get()) fader->FadeOutWithDeactivate(0);
    Raise(StartEvent);
}

void LevelManager::LevelEnd(bool isWon) {
    if (_endCalled) {
        Log::Info("Please, stop calling end");
        return;
    }
    _endCalled = true;

    // Copied: a module may append another while being paid.
    const std::vector<Ref<SceneComponent>> modules = RewardModules;
    for (const Ref<SceneComponent>& entry : modules)
        if (auto* module = dynamic_cast<IDynamicRewardModule*>(entry.Get())) module->Reward(isWon);

    _owed = MakeOwed(isWon);
    if (!isWon) {
        if (!_owed->Rewards.empty()) _owed->Store();
        Raise(FailEvent);
        return;
    }
    MissionSO* mission = MissionController::Selected.Get();
    if (!mission) {
        Log::Info("Mission not selected");
        Raise(WinEvent);
        _owed->Store();
        return;
    }
    // The win listeners (analytics) report the level just won, so they hear it before the writes.
    Raise(WinEvent);
    // The progress and what the win owes are stored together or not at all.
    PreferenceTransaction transaction;
    mission->CompleteLevel();
    mission->NextLevel();
    GlobalLevelIndex(ClampToInt32(int64_t{GlobalLevelIndex()} + 1));
    _owed->Store();
    if (!transaction.Commit()) Log::Error("The level's progress could not be stored; the level counts as not won");
}

void LevelManager::ReturnToMenu() { LoadLevel(MenuSceneName); }

void LevelManager::LoadLevel(const std::string& levelName) {
    if (levelName.empty()) {
        Log::Error("LevelManager: no scene name to load", gameObject());
        return;
    }
    if (LoadScreen* loader = Loader.Get()) {
        loader->Load(levelName);
        return;
    }
    Log::Warning("LevelManager has no load screen; changing the scene directly", gameObject());
    SceneManager::LoadScene(levelName);
}

void LevelManager::LoadCurrentLevel() {
    if (LevelInfoSO* level = CurrentLevel.Get()) {
        LoadLevel(level->SceneName);
        return;
    }
    // A replay must still be possible without a level asset: the scene playing now is the level.
    Scene* active = SceneManager::GetActiveScene();
    if (!active) {
        Log::Error("LevelManager: no level to load again", gameObject());
        return;
    }
    Log::Warning("No level asset on the manager; reloading the scene that is playing", gameObject());
    LoadLevel(active->name);
}

bool LevelManager::LoadNextLevel() {
    MissionSO* mission = MissionController::Selected.Get();
    if (!mission) return false;
    LevelInfoSO* level = mission->GetLevel();
    if (!level) {
        Log::Error("The selected mission has no level to load", gameObject());
        return false;
    }
    LoadLevel(level->SceneName);
    return true;
}

int LevelManager::MenuUnlockCount() {
    GameConfig* config = GameConfig::Instance.Get();
    return config ? config->LevelCountForUnlockMenu : 2;  // GameConfig's default
}
