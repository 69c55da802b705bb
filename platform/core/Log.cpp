#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>


namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
std::map<int, Log::Sink>& Sinks() {
    static std::map<int, Log::Sink> sinks;
    return sinks;
}
std::atomic<int> g_consoleLevel{0};
std::atomic<bool> g_consoleEnabled{true};
int g_nextToken = 1;
}  // namespace

// Object.cpp fills this in so a line can name its context object without the log depending on it.
std::string (*g_logContextName)(const SceneObject*) = nullptr;

namespace Log {
void Write(LogLevel level, std::string_view text, const SceneObject* context) {
    LogEntry entry{level, std::string(text), (context && g_logContextName) ? g_logContextName(context) : std::string()};
    if (g_consoleEnabled && static_cast<int>(level) >= g_consoleLevel) {
        static const char* tags[] = {"I", "W", "E"};
        if (entry.context.empty())
            std::fprintf(stderr, "[%s] %s\n", tags[static_cast<int>(level)], entry.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", tags[static_cast<int>(level)], entry.text.c_str(),
                         entry.context.c_str());
    }
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(SinkMutex());
        for (auto& [token, sink] : Sinks()) sinks.push_back(sink);
    }
    for (auto& sink : sinks) {
        try {
            sink(entry);
        } catch (...) {
        }
    }
}

void SetConsoleLevel(LogLevel level) { g_consoleLevel = static_cast<int>(level); }
void SetConsoleEnabled(bool enabled) { g_consoleEnabled = enabled; }

int AddSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    int token = g_nextToken++;
    Sinks()[token] = std::move(sink);
    return token;
}

void RemoveSink(int token) {
    std::lock_guard lock(SinkMutex());
    Sinks().erase(token);
}
}  // namespace Log

LogCapture::LogCapture() {
    _token = Log::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(_mutex);
        _entries.push_back(e);
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(_token); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (auto& e : _entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (auto& e : _entries)
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (auto& e : _entries)
        if (e.level == level) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}
