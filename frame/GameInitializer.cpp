#include "frame/GameInitializer.h"

#include "frame/GameConfig.h"
#include "frame/StoredValues.h"
#include "levels/MissionController.h"
#include "levels/OwedRewards.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "services/Orvantis.h"

namespace {
// The level frame owns this value (LevelManager::GlobalLevelIndex); until it lands, read the same key.
constexpr const char* kLevelIndexKey = "LevelIndex";
int GlobalLevelIndex() { return StoredValues::Count(kLevelIndexKey, 1); }
int UnlockCount() { return GameConfig::Instance ? GameConfig::Instance->LevelCountForUnlockMenu : 2; }
}  // namespace

void GameInitializer::SkipStartLevels(bool value) {
    if (!value || GlobalLevelIndex() >= UnlockCount()) return;
    PreferenceStore::SetInt(kLevelIndexKey, UnlockCount());
    PreferenceStore::Flush();
}

std::string GameInitializer::ChooseFirstScene() {
    if (GlobalLevelIndex() >= UnlockCount()) return MenuSceneName;
    MissionSO* mission = GameConfig::Instance ? GameConfig::Instance->DefaultMission.Get() : nullptr;
    LevelInfoSO* level = mission ? mission->GetLevel() : nullptr;
    if (!level || level->SceneName.empty()) {
        // Content fault: with no mission to start, the menu is the one place the player can go.
        Log::Error("GameInitializer: no default mission level to start; loading the menu");
        return MenuSceneName;
    }
    MissionController::Selected = mission;
    return level->SceneName;
}

void GameInitializer::Awake() {
    _initializedToken = OrvantisSDK::Orvantis::OnInitialized().AddListener(this, [this] { _servicesReady = true; });
    // A facade that finished before this scene (the first scene entered again) will not raise the event again.
    if (OrvantisSDK::Orvantis::IsInitialized()) _servicesReady = true;
    Ref<GameInitializer> self = this;
    ContentCatalogue::InitializeAsync([self](bool ok) {
        if (!ok) Log::Error("GameInitializer: the content catalogue did not start; using the built-in content");
        if (self) self->_contentReady = true;
    });
}

void GameInitializer::Start() {
    // Rewards a level's end stored but the last run did not live to pay.
    OwedRewards::PayLeftOver();
    StartRoutine(StartIE());
}

void GameInitializer::OnDestroy() { OrvantisSDK::Orvantis::OnInitialized().RemoveListener(_initializedToken); }

Routine GameInitializer::StartIE() {
    Os::SetScreenNeverSleep(true);
    co_await Wait::Seconds(0.1f);
    co_await Wait::Until([this] { return CanLoadGame(); });
    std::string sceneName = ChooseFirstScene();
    if (LoadScreen* loader = Loader.Get()) {
        loader->Load(sceneName);
    } else {
        Log::Error("GameInitializer: no load screen; loading without it", gameObject());
        SceneManager::LoadScene(sceneName);
    }
}
