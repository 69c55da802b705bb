/*
 * Plays the game from its start-up scene to the first level or the menu, and checks what it
 * reports, stores and refuses. One group of tests runs the complete game through the autoplay and
 * reads the exit code, the captured output and the files left in the data folder. Another test
 * drives the engine frame by frame, so that it can look at objects and events between frames. The
 * preference store, the log and the resources are reached through static calls, so each test that
 * changes the store or the resources has to undo that before the next run.
 */
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "frame/LoadScreen.h"
#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>
#include "services/Orvantis.h"

namespace {
// The game's first 600 frames, and how often the service layer said it initialized.
struct RunResult : GameRun {
    int initializationLines = 0;
};

RunResult RunHeadless(const std::filesystem::path& dataDir) {
    GameOptions options;
    options.frames = 600;
    // Created before the run, so that it is already listening when the services start.
    LogCapture log;
    // The braces initialize only the GameRun base; the count keeps its default until the next line
    // sets it.
    RunResult r{RunAutoplay(dataDir, options)};
    r.initializationLines = log.Count("Orvantis SDK initialization time ");
    return r;
}

// Reads the folder's stored progress after a run has ended, through a reader that lives for this
// one call.
int StoredInt(const std::filesystem::path& dataDir, const std::string& key) { return StoredProgress(dataDir).Int(key); }
}  // namespace

// Three runs share one data folder, so each starts from what the one before left. The first must
// meet the popup, the second must skip it but still initialize the services once, and the third
// starts from a changed level index.
TEST(StartupFlow, HeadlessAutoplayAcceptsConsentOnceAndReachesTheFirstLevel) {
    Log::SetConsoleEnabled(false);
    TempFolder data;
    RunResult first = RunHeadless(data.Path());
    // 600 frames do not complete the game: the autoplay says where it stopped and fails.
    EXPECT_EQ(first.code, 1);
    EXPECT_NE(first.err.find("Autoplay did not complete the game: stopped after 600 frame(s) in scene Level_1_1"),
              std::string::npos)
        << first.err;
    EXPECT_NE(first.out.find("Scene loaded: Init"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("Autoplay: the privacy policy popup is open"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("Autoplay: reached the first level's scene Level_1_1"), std::string::npos) << first.out;
    // Both texts are known to be present or reached from the checks above, so this compares only
    // their order.
    EXPECT_LT(first.out.find("popup is open"), first.out.find("Scene loaded: Level_1_1"));
    EXPECT_EQ(first.initializationLines, 1);
    EXPECT_NE(StoredInt(data.Path(), "OrvantisGDPR"), 0);

    RunResult second = RunHeadless(data.Path());
    EXPECT_EQ(second.out.find("popup is open"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("Autoplay: reached the first level's scene Level_1_1"), std::string::npos) << second.out;
    EXPECT_EQ(second.initializationLines, 1);

    // A player past the first levels starts in the menu.
    PreferenceStore::Open(data / PreferenceStore::FileName);
    // The store is opened, changed and closed between two runs, so that the third run finds the
    // new value in the folder.
    PreferenceStore::SetInt("LevelIndex", 4);
    PreferenceStore::Close();
    RunResult third = RunHeadless(data.Path());
    const size_t menu = third.out.find("Scene loaded: MainMenu");
    ASSERT_NE(menu, std::string::npos) << third.out;
    // The menu comes straight after the start-up scene; a level only when the menu starts one.
    EXPECT_LT(menu, third.out.find("Scene loaded: Level_1_1")) << third.out;
    // A text that is absent gives npos, the greatest size_t, so this and the check above also hold
    // when the run never leaves the menu.
    EXPECT_LT(menu, third.out.find("Autoplay: starting the mission")) << third.out;
}

TEST(StartupFlow, FirstSceneShowsThePopupThenStartsServicesThenFadesIntoTheLevel) {
    Engine::Init({});
    PreferenceStore::OpenInMemory();
    Log::SetConsoleEnabled(false);
    LogCapture log;
    std::vector<std::string> events;
    // The listeners are in place before the first scene loads, otherwise "scene Init" would be
    // missing from the events.
    auto sceneToken = SceneManager::sceneLoaded().AddListener([&](Scene* s) { events.push_back("scene " + s->name); });
    auto initToken = OrvantisSDK::Orvantis::OnInitialized().AddListener([&] { events.push_back("initialized"); });
    SceneManager::LoadScene(kFirstScene);

    Vector2 accept;
    // The predicate does two jobs: it waits up to 120 frames for the button and leaves its screen
    // point in accept for the tap below.
    ASSERT_TRUE(Engine::RunUntil([&] { return Autoplay::FindTapPoint("PrivacyPolicyPopup", "AcceptButton", accept); }, 120));
    // Another 120 frames without a tap: a start-up that went on by itself would add events here.
    Engine::RunFrames(120);
    EXPECT_EQ(events, std::vector<std::string>{"scene Init"}) << "nothing goes on before the consent";

    // The tap lands on the button as a finger's would.
    Input::SimulatePointerDown(0, accept);
    Engine::Step();
    Input::SimulatePointerUp(0, accept);
    Engine::Step();
    EXPECT_EQ(PreferenceStore::GetInt("OrvantisGDPR"), 1);

    Ref<LoadScreen> loader = FindObjectOfType<LoadScreen>(true);
    ASSERT_TRUE(loader);
    // No alpha is negative, so if the load screen is never sampled the check for 1 fails.
    float lastAlpha = -1;
    bool wasLoading = false;
    ASSERT_TRUE(Engine::RunUntil(
        [&] {
            // The load screen can vanish with the scene it belongs to, so the Ref is tested on
            // each frame and the last values seen are kept.
            if (loader) {
                lastAlpha = loader->Fader->CanvasGroup->alpha;
                wasLoading = loader->IsLoading();
            }
            // The third event is the level's scene; the wait ends on the frame that records it.
            return events.size() >= 3;
        },
        600));
    EXPECT_EQ(events, (std::vector<std::string>{"scene Init", "initialized", "scene Level_1_1"}));
    EXPECT_TRUE(wasLoading);
    EXPECT_FLOAT_EQ(lastAlpha, 1.0f) << "the level replaced the first scene behind the opaque load screen";
    EXPECT_EQ(log.Count("Orvantis SDK initialization time "), 1);
    EXPECT_FALSE(Autoplay::FindTapPoint("PrivacyPolicyPopup", "AcceptButton", accept)) << "the popup is gone";

    // Both listeners write to the local events, so they must be gone before the test returns.
    SceneManager::sceneLoaded().RemoveListener(sceneToken);
    OrvantisSDK::Orvantis::OnInitialized().RemoveListener(initToken);
    Engine::Shutdown();
}

TEST(StartupFlow, ADataFolderThatCannotKeepProgressIsRefusedWithItsReason) {
    Log::SetConsoleEnabled(false);
    TempFolder data;
    {
        // The inner scope closes the file before the game is pointed at it.
        std::ofstream file(data / "not-a-folder");
        file << "x";
    }
    // The first path exists but is a file; the second lies below that file, so no folder can be
    // created there.
    const struct {
        std::filesystem::path folder;
        const char* reason;
    } cases[] = {
        {data / "not-a-folder", "it is not a folder"},
        {data / "not-a-folder" / "below", "the folder cannot be made"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        RunResult r = RunHeadless(c.folder);
        EXPECT_EQ(r.code, kExitNoStore);
        EXPECT_NE(r.err.find("cannot keep your progress"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.folder.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Scene loaded"), std::string::npos) << r.out;  // nothing was played
    }
}

TEST(StartupFlow, BrokenContentIsRefusedAtStartWithItsFileNamed) {
    Log::SetConsoleEnabled(false);
    TempFolder data;
    Resources::AddInMemory("Levels/Level_Broken", R"({"$type":"LevelInfoSO","SceneName":"Level_9_9"})");
    RunResult r = RunHeadless(data.Path());
    // Removed before the checks, since the entry would otherwise stay for later tests in this
    // process and make their runs fail too.
    Resources::RemoveInMemory("Levels/Level_Broken");
    EXPECT_EQ(r.code, kExitBadContent);
    // The exact count of 1 also requires that the game's own content has no problem.
    EXPECT_NE(r.err.find("Ridgeline cannot start: the content has 1 problem(s); the first: "
                         "content/resources/Levels/Level_Broken.json: scene 'Level_9_9' is not a scene of this build"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("Scene loaded"), std::string::npos) << r.out;  // nothing was played
}

TEST(StartupFlow, TheWholeLogGoesToAFileInTheDataFolderKeepingThePreviousOne) {
    Log::SetConsoleEnabled(false);
    TempFolder data;
    RunHeadless(data.Path());
    // Only a second run has an earlier log to keep; after it, both files must hold a start-up
    // report.
    RunHeadless(data.Path());
    for (const char* name : {kLogFileName, "ridgeline.previous.log"}) {
        std::ifstream in(data / name);
        // The empty braces are the end-of-stream iterator. A file that is missing reads as empty
        // text and fails at the search below.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Info lines, such as the services' start-up report, are in the file though not on the console.
        const size_t line = text.find("Orvantis SDK initialization time ");
        ASSERT_NE(line, std::string::npos) << name;
        // rfind searches backwards from the report, so the level marker has to stand before it.
        EXPECT_NE(text.rfind("Z [info] ", line), std::string::npos) << name;
    }
}
