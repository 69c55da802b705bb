#include "app/Game.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Autoplay.h"
#include "app/GameWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int RunGame(const GameOptions& options) {
    bool headless = options.headless;
    if (!headless && !HasDisplay()) {
        std::printf("No display found: running headless.\n");
        headless = true;
    }
    if (!options.dataDir.empty()) Os::SetDataFolder(options.dataDir);
    Log::SetConsoleLevel(LogLevel::Warning);
    PreferenceStore::OpenInDataFolder();

    EngineConfig config;
    config.headless = headless;
    config.seed = options.seed;
    Engine::Init(config);
    if (!headless && !GameWindow::Open()) {
        std::printf("No display could be opened: running headless.\n");
        headless = true;
    }

    auto token = SceneManager::sceneLoaded().AddListener([](Scene* s) {
        std::printf("Scene loaded: %s\n", s->name.c_str());
        std::fflush(stdout);
    });
    std::string first = options.scene.empty() ? kFirstScene : options.scene;
    if (!SceneRegistry::Has(first)) {
        std::fprintf(stderr, "Unknown scene '%s'. Known scenes:\n", first.c_str());
        for (auto& n : SceneRegistry::Names()) std::fprintf(stderr, "  %s\n", n.c_str());
        GameWindow::Close();
        Engine::Shutdown();
        return 2;
    }
    SceneManager::LoadScene(first);

    int frames = options.frames;
    // A headless run without a limit still ends; an autoplay gets time for the whole first mission.
    if (frames < 0 && headless) frames = options.autoplay ? kAutoplayFrameLimit : 600;
    std::unique_ptr<Autoplay> autoplay;
    if (options.autoplay) autoplay = std::make_unique<Autoplay>();
    bool shotWritten = true;
    if (!headless) {
        shotWritten = GameWindow::Run(frames, options.screenshot, autoplay.get());
        GameWindow::Close();
    } else {
        if (!options.screenshot.empty()) {
            std::fprintf(stderr, "No window: the screenshot '%s' is not written.\n", options.screenshot.c_str());
            shotWritten = false;
        }
        int framesInMenu = 0;
        for (int i = 0; (frames < 0 || i < frames) && !Engine::QuitRequested(); ++i) {
            if (autoplay) autoplay->Step();
            Engine::Step();
            // The autoplay's run is over once the mission it started from the menu has loaded.
            if (autoplay && autoplay->Finished() && ++framesInMenu > 30) break;
        }
    }
    if (autoplay)
        std::printf("Autoplay: finished: %d level(s) won, %d lost, %d kill(s)%s\n", autoplay->LevelsWon(),
                    autoplay->LevelsLost(), autoplay->Kills(), autoplay->ReachedMenu() ? ", menu reached" : ", frame limit reached");
    autoplay.reset();

    SceneManager::sceneLoaded().RemoveListener(token);
    Engine::Shutdown();
    PreferenceStore::Flush();
    PreferenceStore::Close();
    return shotWritten ? 0 : 1;
}
