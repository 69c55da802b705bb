/*
 * Follows the way from launch to the first scene: an initializer waits for services and content,
 * picks a scene from stored progress and hands it to a load screen, which fades to opaque before
 * it requests the change. It also checks the frame singletons, the network time worker and the
 * percentage of a remote load. The scenes loaded here do nothing but create one named object, and
 * a sceneLoaded listener records their names in order. Preferences, the selected mission and the
 * time scale outlive a single test, so they have to be reset.
 */
#include <cmath>

#include "FrameFixture.h"
#include "content/scenes/LoadScreenOverlay.h"
#include "frame/GameConfig.h"
#include "frame/GameInitializer.h"
#include "frame/GlobalAudio.h"
#include "frame/LoadRemoteScene.h"
#include "frame/LoadScreen.h"
#include "frame/NetworkTime.h"
#include "frame/StaticObject.h"
#include "levels/MissionController.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "services/Orvantis.h"

namespace {
// Scenes of these tests: each one only names itself.
void RegisterTestScenes() {
    // The static initializer registers the scenes once per process, although SetUp calls this
    // before every test.
    static bool done = [] {
        for (const char* name : {"StartupTest_A", "StartupTest_B"})
            SceneRegistry::Register(name, [n = std::string(name)] { SceneObject::Create(n); });
        return true;
    }();
    (void)done;
}

class StartupTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        RegisterTestScenes();
        // The event outlives the fixture and the listener captures this, so the token is kept to
        // remove the listener in TearDown.
        _token = SceneManager::sceneLoaded().AddListener([this](Scene* s) { loaded.push_back(s->name); });
    }
    void TearDown() override {
        SceneManager::sceneLoaded().RemoveListener(_token);
        // One test freezes time and others select a mission. Both are global and would leak into
        // the next test without these resets.
        Time::SetTimeScale(1);
        MissionController::Selected.Reset();
        FrameFixture::TearDown();
    }
    // A config like the frame singletons carry.
    GameConfig* Config() {
        // The batch holds back the creation hook until the function returns, so the config already
        // has its mission when it wakes.
        CreationBatch batch;
        auto* c = SceneObject::Create("Config")->AddComponent<GameConfig>();
        c->DefaultMission = AssetRef<MissionSO>("Missions/Mission_1");
        return c;
    }
    std::vector<std::string> loaded;
    ListenerToken _token{};
};
}  // namespace

TEST_F(StartupTest, TwoLoadsInOneFrameStartOneChangeToTheFirstScene) {
    LoadScreen* screen = PlaceLoadScreen();
    int prepared = 0;
    screen->PrepareLoadEvent.AddListener([&] { ++prepared; });
    EXPECT_FALSE(screen->gameObject()->activeSelf()) << "the overlay blocks nothing until a load begins";
    screen->Load("StartupTest_A");
    screen->Load("StartupTest_B");
    // The event is raised inside the first Load. The second request is dropped, not queued, so the
    // count stays at one and scene B never appears.
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    // The change destroys the load screen, so its end has to be read through a Ref and not through
    // the raw pointer.
    Ref<LoadScreen> alive = screen;
    Engine::RunFrames(60);
    EXPECT_EQ(loaded, std::vector<std::string>{"StartupTest_A"});
    EXPECT_FALSE(alive) << "the load screen went with the scene it replaced";
}

TEST_F(StartupTest, SceneChangeIsRequestedExactlyFadeTimeAfterLoadAndNeverAtTimeScaleZero) {
    LoadScreen* screen = PlaceLoadScreen(nullptr, 0.5f);
    CanvasGroup* group = screen->Fader->CanvasGroup.Get();
    Engine::Step();
    const double start = Time::timeAsDouble();
    screen->Load("StartupTest_A");
    EXPECT_LT(group->alpha, 0.1f) << "the fade starts from clear";
    int frames = 0;
    // The loop stops on the frame in which the change is requested, before the next step carries
    // it out. The limit of 200 frames guards against a fade that never ends.
    while (!SceneManager::IsLoading() && frames < 200) {
        Engine::Step();
        ++frames;
    }
    ASSERT_TRUE(SceneManager::IsLoading());
    const double waited = Time::timeAsDouble() - start;
    // The request may come up to one frame late but not early. The small tolerance absorbs
    // rounding in the summed frame times.
    EXPECT_GE(waited, 0.5 - 1e-6);
    EXPECT_LT(waited, 0.5 + 1.0 / 60.0);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "opaque when the scene is replaced";
    Engine::Step();
    EXPECT_EQ(loaded, std::vector<std::string>{"StartupTest_A"});

    LoadScreen* frozen = PlaceLoadScreen(nullptr, 0.5f);
    // The fade counts scaled time, so at scale zero even 300 frames bring it no nearer to its end
    // and no scene is requested.
    Time::SetTimeScale(0);
    frozen->Load("StartupTest_B");
    Engine::RunFrames(300);
    EXPECT_FALSE(SceneManager::IsLoading());
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(StartupTest, FailedLoadIsLoggedAndGivesTheScreenBack) {
    LoadScreen* screen = PlaceLoadScreen(nullptr, 0.25f);
    CanvasGroup* group = screen->Fader->CanvasGroup.Get();
    LogCapture log;
    screen->Load("NoSuchScene");
    // 20 frames are about 0.33 s, just past the 0.25 s fade, so the request has been made and has
    // failed. The next 30 frames cover the fade back.
    Engine::RunFrames(20);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchScene"));
    EXPECT_FALSE(screen->IsLoading());
    Engine::RunFrames(30);
    EXPECT_EQ(group->alpha, 0.0f) << "faded back out";
    EXPECT_FALSE(screen->gameObject()->activeSelf()) << "and no longer covers the screen";
    // The player can go on: the next request is served.
    screen->Load("StartupTest_A");
    Engine::RunFrames(30);
    EXPECT_EQ(loaded, std::vector<std::string>{"StartupTest_A"});
}

TEST_F(StartupTest, FirstSceneChoiceFollowsTheGlobalLevelIndexAndTheMissionPointer) {
    Config();
    Engine::Step();
    struct Case {
        int levelIndex;  // -1: not stored
        int pointer;     // -1: not stored
        const char* scene;
        bool selects;
    };
    // Missing values count as zero, which gives the first level. Pointer 1 picks the second level,
    // and pointer 9 is held to the last one, Level_1_3. An index of 2 or more goes to the menu
    // whatever the pointer says, and selects no mission.
    const Case cases[] = {{-1, -1, "Level_1_1", true}, {1, 1, "Level_1_2", true}, {1, 9, "Level_1_3", true},
                          {2, -1, "MainMenu", false},  {7, 1, "MainMenu", false}};
    for (const Case& c : cases) {
        // Stored progress and the selected mission are wiped for each case, so that a value absent
        // from the table is really absent.
        PreferenceStore::DeleteAll();
        MissionController::Selected.Reset();
        if (c.levelIndex >= 0) PreferenceStore::SetInt("LevelIndex", c.levelIndex);
        if (c.pointer >= 0) PreferenceStore::SetInt("Mission_1", c.pointer);
        EXPECT_EQ(GameInitializer::ChooseFirstScene(), c.scene) << c.levelIndex << "/" << c.pointer;
        EXPECT_EQ(static_cast<bool>(MissionController::Selected), c.selects);
        if (c.selects) {
            EXPECT_EQ(MissionController::Selected->Key, "Mission_1");
        }
    }
    // A raised unlock count keeps a player with index 2 in the levels.
    GameConfig::Instance->LevelCountForUnlockMenu = 3;
    PreferenceStore::DeleteAll();
    PreferenceStore::SetInt("LevelIndex", 2);
    // With the limit at 3, index 2 is still below it. No pointer is stored, so the mission starts
    // at its first level.
    EXPECT_EQ(GameInitializer::ChooseFirstScene(), "Level_1_1");
    // A config without a mission sends the player to the menu rather than nowhere.
    GameConfig::Instance->DefaultMission = AssetRef<MissionSO>();
    LogCapture log;
    EXPECT_EQ(GameInitializer::ChooseFirstScene(), "MainMenu");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no default mission"));
}

TEST_F(StartupTest, InitializerWaitsForServicesAndContentThenLoadsThroughItsLoadScreen) {
    Config();
    LoadScreen* screen = PlaceLoadScreen();
    GameInitializer* init = nullptr;
    {
        // The initializer needs its Loader before its creation hook runs, hence the batch.
        CreationBatch batch;
        init = SceneObject::Create("GameInitializer")->AddComponent<GameInitializer>();
        init->Loader = screen;
    }
    int prepared = 0;
    screen->PrepareLoadEvent.AddListener([&] { ++prepared; });
    // Two seconds are enough for the content, so the missing services are the only thing still
    // holding the load back.
    Engine::RunFrames(120);
    EXPECT_FALSE(init->CanLoadGame()) << "the content is ready, the services are not";
    EXPECT_EQ(prepared, 0);
    EXPECT_TRUE(Os::ScreenNeverSleep());
    // Raises the services' ready event by hand. CanLoadGame turns true at once, but the load
    // itself starts on a following frame.
    OrvantisSDK::Orvantis::OnInitialized().Invoke();
    EXPECT_TRUE(init->CanLoadGame());
    Engine::RunFrames(2);
    EXPECT_EQ(prepared, 1);
    Engine::RunFrames(60);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level_1_1"});
    EXPECT_EQ(MissionController::Selected->Key, "Mission_1");
}

TEST_F(StartupTest, SkipStartLevelsMovesOnlyANewPlayer) {
    Config();
    Engine::Step();
    GameInitializer::SkipStartLevels(false);
    EXPECT_FALSE(PreferenceStore::HasKey("LevelIndex"));
    GameInitializer::SkipStartLevels(true);
    // Index 2 is the first value that leads to the menu under the default limit, so the start
    // levels are passed over. A stored index, such as 5 below, is never overwritten.
    EXPECT_EQ(PreferenceStore::GetInt("LevelIndex"), 2);
    PreferenceStore::SetInt("LevelIndex", 5);
    GameInitializer::SkipStartLevels(true);
    EXPECT_EQ(PreferenceStore::GetInt("LevelIndex"), 5);
}

TEST_F(StartupTest, SingletonsKeepTheFirstLiveInstanceAndASecondStaticObjectRemovesItself) {
    GameConfig* first = Config();
    GameConfig* second = Config();
    SceneObject* audio1 = SceneObject::Create("Audio1");
    auto* a1 = audio1->AddComponent<GlobalAudio>();
    SceneObject::Create("Audio2")->AddComponent<GlobalAudio>();
    EXPECT_EQ(GameConfig::Instance.Get(), first);
    EXPECT_EQ(GlobalAudio::Instance.Get(), a1);
    a1->PlayDefaultClick();  // no sources: nothing to play, no crash
    // The runtime data is static, so it has to survive the destruction of the config that was
    // active when it was written.
    GameConfig::RuntimeData["offer"] = "shown";
    DestroyImmediate(first->gameObject());
    // The second config is still alive here, yet the slot stays empty until a newly created one
    // claims it.
    EXPECT_FALSE(GameConfig::Instance);
    Config();
    EXPECT_NE(GameConfig::Instance.Get(), second) << "a copy made while another lived is not promoted later";
    EXPECT_EQ(GameConfig::RuntimeData["offer"], "shown");

    auto* keeper = SceneObject::Create("StaticObject")->AddComponent<StaticObject>();
    EXPECT_EQ(StaticObject::Instance.Get(), keeper);
    EXPECT_TRUE(NetworkTime::IsRunning());
    Ref<SceneObject> copy = SceneObject::Create("StaticObject2");
    copy->AddComponent<StaticObject>();
    // The surplus copy is removed by the end of this step, and the Ref shows that its whole object
    // has gone.
    Engine::Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(StaticObject::Instance.Get(), keeper);
    EXPECT_TRUE(NetworkTime::IsRunning()) << "the copy's removal leaves the worker alone";
    // It survives a scene change; the worker stops with it.
    SceneManager::LoadScene("StartupTest_A");
    Engine::RunFrames(2);
    EXPECT_TRUE(StaticObject::Instance);
    // Destroying the keeper is what stops the worker. The removal of the copy above must not do
    // so, since both run the same component.
    DestroyImmediate(keeper->gameObject());
    EXPECT_FALSE(NetworkTime::IsRunning());
}

TEST_F(StartupTest, RemoteSceneLoadShowsItsPercentage) {
    // The value is scaled to 37.4 and shown without its fraction.
    EXPECT_EQ(LoadRemoteScene::FormatProgress(0.374f), "37%");
    EXPECT_EQ(LoadRemoteScene::FormatProgress(0), "0%");
    EXPECT_EQ(LoadRemoteScene::FormatProgress(1), "100%");
    auto* label = RectTransform::Create("Label")->gameObject()->AddComponent<Text>();
    auto* remote = SceneObject::Create("Remote")->AddComponent<LoadRemoteScene>();
    remote->SceneKey = "StartupTest_B";
    remote->ProgressView = label;
    remote->Load();
    // The label is written inside Load, before any frame, so it does not keep old text until the
    // first progress arrives.
    EXPECT_EQ(label->text, "0%");
    Engine::RunFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"StartupTest_B"});
}
