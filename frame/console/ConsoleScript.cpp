/*
 * Plays a list of console lines through DebugConsole::Execute and copies the output each one
 * produced to a C stream. Read fills the list, the constructor takes it over, and each Step call
 * advances a cursor through it. The cursor and the wait counter carry the progress between calls,
 * and Done looks at both.
 */
#include "frame/console/ConsoleScript.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "frame/console/ConsoleCommands.h"
#include "frame/console/DebugConsole.h"
#include "platform/core/Scene.h"

ConsoleScript::ConsoleScript(std::vector<std::string> lines, std::FILE* out) : _lines(std::move(lines)), _out(out) {}

bool ConsoleScript::Read(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    lines.clear();
    std::string line;
    if (path == "-") {
        while (std::getline(std::cin, line)) lines.push_back(line);
        return true;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the console script '" + path + "'";
        return false;
    }
    while (std::getline(in, line)) lines.push_back(line);
    return true;
}

void ConsoleScript::Step() {
    if (!_registered) {
        ConsoleCommands::RegisterAll();
        _registered = true;
    }
    // Commands act on the scene's player data: wait until a scene is there and not being replaced.
    if (!SceneManager::GetActiveScene() || SceneManager::IsLoading()) return;
    // After "wait 2" the next two calls only count down, 2 to 1 to 0, and the third runs the next
    // line. Calls made while a scene loads return earlier and do not count.
    if (_wait > 0) {
        --_wait;
        return;
    }
    while (_next < _lines.size()) {
        const std::string line = _lines[_next++];
        auto words = DebugConsole::Split(line);
        // A first word that is empty, as from a line holding just two quotes, reads as a null
        // character here and goes on to Execute, which refuses it.
        if (words.empty() || words[0][0] == '#') continue;
        if (words[0] == "wait" && words.size() == 2) {
            // Text that is no number gives 0 and negatives are raised to 0. Done tests for exactly
            // 0, so the counter must not go below it.
            _wait = std::max(0, std::atoi(words[1].c_str()));
            std::fprintf(_out, "> %s\n", line.c_str());
            std::fflush(_out);
            return;
        }
        // Taken before the run, so that OutputSince returns the echo Execute writes, the replies
        // and the lines logged meanwhile.
        const uint64_t before = DebugConsole::LinesWritten();
        const bool ran = DebugConsole::Execute(line);
        ran ? ++_ran : ++_refused;
        for (const std::string& text : DebugConsole::OutputSince(before)) std::fprintf(_out, "%s\n", text.c_str());
        std::fflush(_out);
        return;  // one command per frame, so what it started can run
    }
}
