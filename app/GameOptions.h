#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Command line of the game executable.
struct GameOptions {
    bool headless = false;
    bool autoplay = false;
    // Where the autoplay's run ends: "road" (the game complete, back in the menu), "menu" (the first visit to
    // the menu, once the mission it starts has loaded) or a mission's key (the first visit to the menu with
    // that mission complete, once the mission it starts has loaded).
    std::string autoplayUntil = "road";
    int frames = -1;  // -1: run until quit
    uint32_t seed = 1;
    std::string scene;  // empty: the first scene
    std::string dataDir;
    std::string screenshot;
    int screenshotEvery = 0;  // > 0: a numbered screenshot every that many frames, the run going on
    std::string consoleScript;  // developer console commands, "-" for standard input
    std::string logLevel = "warning";  // the console's: info, warning or error
    std::string timeServer;  // HOST[:PORT] of the daytime server; empty: the default one
    bool fixedStep = false;  // the window counts every frame as one fixed step, not the wall time
    bool sdkDebug = false;   // development builds: the ad SDK's debug handle over every scene
    bool help = false;
    std::string error;

    static GameOptions Parse(const std::vector<std::string>& args);
    static const char* Usage();
};
