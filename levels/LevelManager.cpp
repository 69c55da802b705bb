#include "levels/LevelManager.h"

#include "frame/ui/CanvasFader.h"
#include "levels/IDynamicRewardModule.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"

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

void LevelManager::Awake() {
    Instance = this;
    // The level opens black; LevelStart fades it in.
    if (CanvasFader* fader = Fader.Get()) {
        fader->gameObject()->SetActive(true);
        fader->SetAlpha(1);
    }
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

    if (!isWon) {
        Raise(FailEvent);
        return;
    }
    Raise(WinEvent);
}

void LevelManager::ReturnToMenu() { LoadLevel(MenuSceneName); }

void LevelManager::LoadLevel(const std::string& levelName) {
    if (levelName.empty()) {
        Log::Error("LevelManager: no scene name to load", gameObject());
        return;
    }
    SceneManager::LoadScene(levelName);
}

void LevelManager::LoadCurrentLevel() {
    Scene* active = SceneManager::GetActiveScene();
    if (!active) {
        Log::Error("LevelManager: no level to load again", gameObject());
        return;
    }
    Log::Warning("No level asset on the manager; reloading the scene that is playing", gameObject());
    LoadLevel(active->name);
}

bool LevelManager::LoadNextLevel() { return false; }

int LevelManager::MenuUnlockCount() { return 2; }
