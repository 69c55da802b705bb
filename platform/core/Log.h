#pragma once
// Plain log lines at info, warning or error level, optionally naming a scene object.
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class SceneObject;

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string context;  // name of the context object, empty without one
};

namespace Log {
void Write(LogLevel level, std::string_view text, const SceneObject* context = nullptr);
inline void Info(std::string_view text, const SceneObject* context = nullptr) { Write(LogLevel::Info, text, context); }
inline void Warning(std::string_view text, const SceneObject* context = nullptr) { Write(LogLevel::Warning, text, context); }
inline void Error(std::string_view text, const SceneObject* context = nullptr) { Write(LogLevel::Error, text, context); }

template <class... A>
void Infof(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warningf(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Errorf(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

// Lines below this level are not printed to the console (captures still see them).
void SetConsoleLevel(LogLevel level);
// Turns console output off altogether (tests keep their output readable).
void SetConsoleEnabled(bool enabled);

// Writes every line (all levels, with UTC timestamps) to path as well. A log already there is kept as
// "<stem>.previous<ext>", replacing the one kept before. False (with the reason) when the file cannot
// be made; the console goes on as before.
bool OpenFile(const std::filesystem::path& path, std::string& error);
void CloseFile();
// The file being written; empty without one.
std::filesystem::path FilePath();

// Text that came from outside (a server, a file) made safe for one log line: control characters and
// DEL are written as escapes (\n, \r, \t, \x1b), so no reply can start a line or drive a terminal.
std::string Escaped(std::string_view text);

using Sink = std::function<void(const LogEntry&)>;
int AddSink(Sink sink);
void RemoveSink(int token);
}  // namespace Log

// Collects every line written while it lives; tests read it. Thread-safe.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
    int _token;
};
