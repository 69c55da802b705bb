/*
 * Holds the command table and a bounded list of output lines in one shared state. Execute splits a
 * line, finds the command, checks its arguments and runs it; echoes, replies and captured log
 * entries all pass through Append. A mutex guards the lines, their running count and the capture
 * flag, but not the command table, so registering and executing belong on one thread.
 */
#include "frame/console/DebugConsole.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <mutex>

#include "platform/core/Log.h"

namespace {
struct ConsoleState {
    std::mutex mutex;  // the output; log lines may come from the network-time worker
    std::deque<std::string> output;
    // Counts lines ever added and never goes down, even when old lines are dropped or the output
    // is cleared. Readers use it as a position.
    uint64_t written = 0;
    std::map<std::string, DebugConsole::Command> commands;
    bool capturing = false;
    bool executing = false;
};
ConsoleState& S() {
    // Created on first use, so a command registered during static initialisation already finds it.
    static ConsoleState s;
    return s;
}

void Append(const std::string& text) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Each line break starts a new entry: "a\nb" adds two lines, "a\n" adds "a" and an empty one,
    // and empty text adds one empty line. One lock covers the whole text, so lines from other
    // threads cannot fall in between.
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        s.output.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        ++s.written;
        if (s.output.size() > DebugConsole::OutputCapacity) s.output.pop_front();
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

bool ParseInt(const std::string& text, int& out) {
    // The whole text must be consumed: "-5" passes, while "12a", "+5", an empty text and a number
    // too large for int fail.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

std::string Usage(const DebugConsole::Command& c) {
    std::string u = c.name;
    for (auto& p : c.parameters) u += " <" + p.name + ">";
    return u;
}
}  // namespace

int DebugConsole::Arguments::Int(size_t index) const {
    int v = 0;
    // A bad index throws from at(), which Execute reports as a failed command. Text that does not
    // parse, such as a text parameter read as a number, gives 0.
    ParseInt(_values.at(index), v);  // checked by Execute before the command runs
    return v;
}

void DebugConsole::Register(Command command) {
    // Copied out first, because the command is moved from in the next statement and its name could
    // no longer serve as the key.
    std::string name = command.name;
    S().commands[name] = std::move(command);
}
void DebugConsole::Unregister(const std::string& name) { S().commands.erase(name); }
bool DebugConsole::Has(const std::string& name) { return S().commands.count(name) > 0; }
std::vector<DebugConsole::Command> DebugConsole::Commands() {
    std::vector<Command> out;
    for (auto& [n, c] : S().commands) out.push_back(c);
    return out;
}

std::vector<std::string> DebugConsole::Split(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char ch : line) {
        if (ch == '"') {
            // Quotes are dropped and may open inside a word: a"b c"d gives "ab cd". Setting inWord
            // makes an empty pair of quotes count as an empty argument. An unclosed quote runs to
            // the end of the line.
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool DebugConsole::Execute(const std::string& line) {
    auto words = Split(line);
    if (words.empty()) return false;
    Append("> " + line);
    // Answered before the table is searched, so a registered command named "help" would never be
    // reached. Further words are ignored.
    if (words[0] == "help") {
        for (auto& [n, c] : S().commands) Append(Usage(c) + "  " + c.description);
        return true;
    }
    auto it = S().commands.find(words[0]);
    if (it == S().commands.end()) {
        Append("Unknown command '" + words[0] + "' (help lists them)");
        return false;
    }
    // Copied: a command may register or unregister others.
    Command command = it->second;
    std::vector<std::string> args(words.begin() + 1, words.end());
    // The name is not counted: "user.add_prints 5" has one argument for two parameters and is
    // answered with "Usage: user.add_prints <count> <type>".
    if (args.size() != command.parameters.size()) {
        Append("Usage: " + Usage(command));
        return false;
    }
    // Every argument is checked before the run, so a command never starts and then stops at a bad
    // number.
    for (size_t i = 0; i < args.size(); ++i) {
        int v = 0;
        if (command.parameters[i].type == ParameterType::Int && !ParseInt(args[i], v)) {
            Append("'" + args[i] + "' is not a whole number for " + command.parameters[i].name);
            return false;
        }
    }
    // Calling an empty function would throw; such a command is refused with just its echo.
    if (!command.run) return false;
    try {
        command.run(Arguments(std::move(args)));
    } catch (const std::exception& e) {
        Append(std::string("Command failed: ") + e.what());
        return false;
    }
    return true;
}

std::vector<std::string> DebugConsole::Output() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return {s.output.begin(), s.output.end()};
}

std::vector<std::string> DebugConsole::OutputSince(uint64_t linesWritten) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // With 700 lines written and 690 given, the last 10 are returned. The next line caps this at
    // what is still kept: of 600 new lines only the newest 500 remain. A count ahead of written
    // gives none.
    uint64_t fresh = s.written > linesWritten ? s.written - linesWritten : 0;
    fresh = std::min<uint64_t>(fresh, s.output.size());
    return {s.output.end() - static_cast<std::ptrdiff_t>(fresh), s.output.end()};
}

uint64_t DebugConsole::LinesWritten() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.written;
}

void DebugConsole::Print(const std::string& text) { Append(text); }

void DebugConsole::ClearOutput() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.output.clear();
}

void DebugConsole::CaptureLog() {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (s.capturing) return;
        s.capturing = true;
    }
    // Added after the lock is released, since the sink calls Append, which takes the same
    // non-recursive mutex.
    Log::AddSink([](const LogEntry& e) { Append(e.level == LogLevel::Info ? e.text : (e.level == LogLevel::Warning ? "Warning: " : "Error: ") + e.text); });
}
