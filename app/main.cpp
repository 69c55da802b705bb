/*
 * Parses the command line into options and runs the game with them; a parse error (exit 2) is
 * tested before a help request (exit 0).
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    GameOptions options = GameOptions::Parse(args);
    if (!options.error.empty()) {
        std::fprintf(stderr, "ridgeline: %s\n%s", options.error.c_str(), GameOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", GameOptions::Usage());
        return 0;
    }
    return RunGame(options);
}
