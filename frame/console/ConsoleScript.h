#pragma once
// Runs console commands from a file or from standard input without a window, one line per frame, once the
// first scene is up, and prints each command with what it answered. Blank lines and lines starting with
// '#' are skipped; "wait N" lets N frames pass. For tests and scripted checks of a development build.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ConsoleScript {
public:
    explicit ConsoleScript(std::vector<std::string> lines, std::FILE* out = stdout);
    // "-" reads standard input to its end. False (with a message in error) when the file cannot be read.
    static bool Read(const std::string& path, std::vector<std::string>& lines, std::string& error);

    // Call once before each engine frame.
    void Step();
    bool Done() const { return _next >= _lines.size() && _wait == 0; }
    int commandsRun() const { return _ran; }
    int commandsRefused() const { return _refused; }

private:
    std::vector<std::string> _lines;
    std::FILE* _out;
    size_t _next = 0;
    int _wait = 0;
    int _ran = 0;
    int _refused = 0;
    bool _registered = false;
};
