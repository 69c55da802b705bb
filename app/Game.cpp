#include "app/Game.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/GameWindow.h"
#include "frame/ContentCheck.h"
#include "frame/console/ConsoleScript.h"
#include "frame/NetworkTime.h"
#include "frame/console/DevelopmentBuild.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"
#include "platform/window/Window.h"
#include "services/Orvantis.h"
#include "services/debug/DevelopmentBuild.h"

namespace {
LogLevel ConsoleLevel(const std::string& name) {
    if (name == "info") return LogLevel::Info;
    if (name == "error") return LogLevel::Error;
    return LogLevel::Warning;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int RunGame(const GameOptions& options) {
    bool headless = options.headless;
    std::unique_ptr<ConsoleScript> script;
    if (!options.consoleScript.empty()) {
        std::string error = "the developer console is not part of this build";
        std::vector<std::string> lines;
        if (DevelopmentBuild::IsOn && ConsoleScript::Read(options.consoleScript, lines, error))
            script = std::make_unique<ConsoleScript>(std::move(lines));
        if (!script) {
            std::fprintf(stderr, "--console-script: %s.\n", error.c_str());
            return 2;
        }
        // A script drives a headless run, unless a screenshot of what it sets up is wanted.
        if (options.screenshot.empty()) headless = true;
    }
    if (options.sdkDebug && !OrvantisSDK::DevelopmentBuild::IsDevelopmentBuild) {
        std::fprintf(stderr, "--sdk-debug: the ad SDK's debug panel is not part of this build.\n");
        return 2;
    }
    OrvantisSDK::Orvantis::ShowDebugWidget = options.sdkDebug;
    if (!headless && !HasDisplay()) {
        std::printf("No display found: running headless.\n");
        headless = true;
    }
    if (!options.dataDir.empty()) Os::SetDataFolder(options.dataDir);
    if (!options.timeServer.empty()) {
        NetworkTimeSettings time = NetworkTime::Settings();
        const size_t colon = options.timeServer.rfind(':');
        time.Server = options.timeServer.substr(0, colon);
        if (colon != std::string::npos) time.Port = std::stoi(options.timeServer.substr(colon + 1));
        NetworkTime::Configure(time);
    }
    Log::SetConsoleLevel(ConsoleLevel(options.logLevel));
    // The whole log goes to the data folder, for a player to send with a report.
    std::string logError;
    if (!Log::OpenFile(Os::DataFolder() / kLogFileName, logError))
        Log::Warning("No log file in " + Os::DataFolder().string() + ": " + logError);
    // A game that cannot save must not be played: the progress would be lost at exit.
    if (!PreferenceStore::OpenInDataFolder()) {
        const std::string message = "Ridgeline cannot start: the data folder " + Os::DataFolder().string() +
                                    " cannot keep your progress (" + PreferenceStore::LastOpenError() +
                                    "). Choose another folder with --data-dir, or free space there.";
        std::fprintf(stderr, "%s\n", message.c_str());
        if (!headless) GameWindow::ShowMessage(message, options.frames);
        PreferenceStore::Close();
        Log::CloseFile();
        return kExitNoStore;
    }

    // Content that cannot finish a flow is refused here, each file named, rather than found as a stall.
    const ContentCheck::Result content = ContentCheck::Run();
    if (!content.Ok()) {
        std::string message = fmt::format("Ridgeline cannot start: the content has {0} problem(s); the first: {1}.",
                                          content.errors.size(), content.errors.front());
        if (!Log::FilePath().empty()) message += " The log " + Log::FilePath().string() + " lists them all.";
        std::fprintf(stderr, "%s\n", message.c_str());
        for (size_t i = 1; i < content.errors.size(); ++i) std::fprintf(stderr, "  %s\n", content.errors[i].c_str());
        if (!headless) GameWindow::ShowMessage(message, options.frames);
        PreferenceStore::Close();
        Log::CloseFile();
        return kExitBadContent;
    }

    EngineConfig config;
    config.headless = headless;
    config.seed = options.seed;
    Engine::Init(config);
    if (!headless && !GameWindow::Open()) {
        std::printf("No display could be opened: running headless.\n");
        headless = true;
    }
    // Screenshots that must show the same frame however loaded the machine is.
    if (!headless && options.fixedStep) Window::UseFixedStepClock();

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
    // A run started in a chosen scene plays a stretch of the road: the menu is as far as it is asked to go.
    const bool stretch = !options.scene.empty() && options.scene != kFirstScene;
    if (options.autoplay) {
        autoplay = std::make_unique<Autoplay>();
        if (options.autoplayUntil == "menu" || (stretch && options.autoplayUntil == "road"))
            autoplay->SetGoal(Autoplay::Goal::MenuVisit);
        else if (options.autoplayUntil != "road")
            autoplay->SetGoal(Autoplay::Goal::MenuVisit, options.autoplayUntil);
    }
    bool shotWritten = true;
    int framesRun = 0;
    if (!headless) {
        shotWritten = GameWindow::Run(frames, options.screenshot, autoplay.get(), script.get(), options.screenshotEvery);
        GameWindow::Close();
    } else {
        if (!options.screenshot.empty()) {
            std::fprintf(stderr, "No window: the screenshot '%s' is not written.\n", options.screenshot.c_str());
            shotWritten = false;
        }
        int framesInMenu = 0, framesAfterScript = 0;
        for (int i = 0; (frames < 0 || i < frames) && !Engine::QuitRequested(); ++i, ++framesRun) {
            if (autoplay) autoplay->Step();
            if (script) script->Step();
            Engine::Step();
            // Without --frames a script's run ends soon after its last command.
            if (script && options.frames < 0 && script->Done() && ++framesAfterScript > 30) break;
            // The autoplay's run is over once its goal is reached.
            if (autoplay && autoplay->Finished() && ++framesInMenu > 30) break;
        }
    }
    if (autoplay) {
        // Headless, the frames it took: how much a frame limit leaves over.
        const std::string took = headless ? ", " + std::to_string(framesRun) + " frame(s)" : std::string();
        std::printf("Autoplay: finished: %d level(s) won, %d lost, %d kill(s), %d menu visit(s)%s%s\n", autoplay->LevelsWon(),
                    autoplay->LevelsLost(), autoplay->Kills(), autoplay->MenuVisits(),
                    autoplay->GameComplete() ? ", the game complete" : autoplay->ReachedMenu() ? ", menu reached" : ", frame limit reached",
                    took.c_str());
    }
    // An autoplay that did not reach its goal failed, and says where it stopped.
    const bool autoplayFailed = autoplay && headless && !(stretch ? autoplay->ReachedMenu() : autoplay->Finished());
    if (autoplayFailed) {
        Scene* active = SceneManager::GetActiveScene();
        const char* goal = stretch || options.autoplayUntil != "road" ? "reach its goal" : "complete the game";
        std::fprintf(stderr, "Autoplay did not %s: stopped after %d frame(s) in scene %s (%s).\n", goal, framesRun,
                     active ? active->name.c_str() : "none", autoplay->Where().c_str());
    }
    autoplay.reset();
    bool scriptOk = true;
    if (script) {
        scriptOk = script->Done() && script->commandsRefused() == 0;
        std::printf("Console script: %d command(s) run, %d refused%s\n", script->commandsRun(), script->commandsRefused(),
                    script->Done() ? "" : ", frame limit reached before its end");
    }

    SceneManager::sceneLoaded().RemoveListener(token);
    Engine::Shutdown();
    PreferenceStore::Flush();
    PreferenceStore::Close();
    Log::CloseFile();
    return shotWritten && scriptOk && !autoplayFailed ? 0 : 1;
}
