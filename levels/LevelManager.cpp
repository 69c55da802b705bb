#include "levels/LevelManager.h"

#include "levels/IDynamicRewardModule.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace {
constexpr const char* kLevelIndexKey = "LevelIndex";

void Raise(const AssetRef<EventSO>& channel) {
    if (EventSO* c = channel.Get()) c->Call();
}
}  // namespace

int LevelManager::GlobalLevelIndex() { return PreferenceStore::GetInt(kLevelIndexKey, 1); }

void LevelManager::GlobalLevelIndex(int value) {
    PreferenceStore::SetInt(kLevelIndexKey, value);
    PreferenceStore::Flush();
}

void LevelManager::GlobalLevelIndexReset() { GlobalLevelIndex(0); }

void LevelManager::Awake() { Instance = this; }

void LevelManager::LevelStart() { Raise(StartEvent); }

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

    if (!isWon) {
        Raise(FailEvent);
        return;
    }
    Raise(WinEvent);
}

void LevelManager::ReturnToMenu() { LoadLevel(MenuSceneName); }

void LevelManager::LoadLevel(const std::string&) {}

void LevelManager::LoadCurrentLevel() {}

void LevelManager::LoadNextLevel() {}
