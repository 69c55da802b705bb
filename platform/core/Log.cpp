/*
 * Turns each log call into one entry and hands it, on the calling thread, to stderr, then to the
 * open log file, then to the registered sinks. The entry and the sink list sit in per-thread
 * scratch storage, while the file and the sink map are shared, each behind its own mutex.
 * LogCapture is a client of the sinks: it registers when built, copies entries under its own mutex
 * and unregisters when destroyed.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>


namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
// Shared, so that a line takes its own hold of each sink without copying what the sink captured.
std::map<int, std::shared_ptr<const Log::Sink>>& Sinks() {
    static std::map<int, std::shared_ptr<const Log::Sink>> sinks;
    return sinks;
}
std::mutex& FileMutex() {
    static std::mutex m;
    return m;
}
std::FILE* g_file = nullptr;
std::filesystem::path g_filePath;
// Lets WriteToFile leave early without a lock or any time formatting. It is only a hint: g_file,
// read under FileMutex, decides.
std::atomic<bool> g_fileOpen{false};

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        default: return "error";
    }
}

void WriteToFile(const LogEntry& entry) {
    if (!g_fileOpen) return;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    std::lock_guard lock(FileMutex());
    if (!g_file) return;
    std::fprintf(g_file, "%s.%03dZ [%s] %s", stamp, millis, LevelName(entry.level), entry.text.c_str());
    if (!entry.context.empty()) std::fprintf(g_file, " (%s)", entry.context.c_str());
    std::fputc('\n', g_file);
    // Flushed per line: the file is what a player sends after a crash.
    std::fflush(g_file);
}

std::atomic<int> g_consoleLevel{0};
std::atomic<bool> g_consoleEnabled{true};
int g_nextToken = 1;
}  // namespace

// Object.cpp fills this in so a line can name its context object without the log depending on it.
const std::string& (*g_logContextName)(const SceneObject*) = nullptr;

namespace {
// Each thread puts its lines together in an entry and a sink list it keeps, so a line allocates nothing once
// they have the room; a line written while one is being handed out (from a sink) gets its own.
struct LineScratch {
    LogEntry entry;
    std::vector<std::shared_ptr<const Log::Sink>> sinks;
    bool busy = false;
};
// Set when the thread's kept scratch is gone (lines from destructors run after it use their own).
thread_local bool t_scratchGone = false;
struct KeptScratch : LineScratch {
    // Room for a long line from the start: a level's first warning may come mid-fight.
    KeptScratch() {
        entry.text.reserve(512);
        entry.context.reserve(64);
        sinks.reserve(8);
    }
    ~KeptScratch() { t_scratchGone = true; }
};
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text, const SceneObject* context) {
    thread_local KeptScratch kept;
    LineScratch nested;
    // The order of the test matters: once the kept scratch is destroyed, kept.busy must not be
    // read.
    LineScratch& scratch = t_scratchGone || kept.busy ? nested : kept;
    struct Hold {
        LineScratch& s;
        explicit Hold(LineScratch& held) : s(held) { s.busy = true; }
        // Runs on every way out, so a throw cannot leave the scratch busy. Clearing drops this
        // line's hold on the sinks but keeps the vector's room.
        ~Hold() {
            s.sinks.clear();
            s.busy = false;
        }
    } hold(scratch);
    LogEntry& entry = scratch.entry;
    entry.level = level;
    entry.text.assign(text);
    if (context && g_logContextName) entry.context.assign(g_logContextName(context));
    else entry.context.clear();
    if (g_consoleEnabled && static_cast<int>(level) >= g_consoleLevel) {
        static const char* tags[] = {"I", "W", "E"};
        if (entry.context.empty())
            std::fprintf(stderr, "[%s] %s\n", tags[static_cast<int>(level)], entry.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", tags[static_cast<int>(level)], entry.text.c_str(),
                         entry.context.c_str());
    }
    WriteToFile(entry);
    auto& sinks = scratch.sinks;
    {
        // Only pointers are copied under the lock. The calls come after its release, so a sink can
        // itself write a line or add and remove sinks without deadlock.
        std::lock_guard lock(SinkMutex());
        for (auto& [token, sink] : Sinks()) sinks.push_back(sink);
    }
    for (auto& sink : sinks) {
        // A throwing sink does not stop the others. Logging its failure here could call the same
        // sink again without end.
        try {
            (*sink)(entry);
        } catch (...) {
        }
    }
}

// Closes the current file first, so after a failure no file is open. With the path logs/run.log,
// an existing file becomes logs/run.previous.log; if that rename fails, the open is given up
// rather than truncating the old log.
bool OpenFile(const std::filesystem::path& path, std::string& error) {
    CloseFile();
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::path previous = path.parent_path() / (path.stem().string() + ".previous" + path.extension().string());
        std::filesystem::rename(path, previous, ec);
        if (ec) {
            error = "could not keep the previous log: " + ec.message();
            return false;
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    std::lock_guard lock(FileMutex());
    g_file = file;
    g_filePath = path;
    g_fileOpen = true;
    return true;
}

// Does no harm with no file open. Holding the lock means no writer is inside fprintf when fclose
// runs.
void CloseFile() {
    std::lock_guard lock(FileMutex());
    g_fileOpen = false;
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_filePath.clear();
}

std::filesystem::path FilePath() {
    std::lock_guard lock(FileMutex());
    return g_filePath;
}

// The backslash is doubled too, so a real newline (written \n) differs from a typed backslash and
// n (written \\n).
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the < 0x20
        // test. Unsigned, bytes from 0x80 up are copied unchanged.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (b < 0x20 || b == 0x7f) out += fmt::format("\\x{:02x}", b);
        else out += c;
    }
    return out;
}

void SetConsoleLevel(LogLevel level) { g_consoleLevel = static_cast<int>(level); }
void SetConsoleEnabled(bool enabled) { g_consoleEnabled = enabled; }

// Tokens count up from 1 and are not reused. The map is ordered by token, so sinks are called in
// the order they were added.
int AddSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    int token = g_nextToken++;
    Sinks()[token] = std::make_shared<const Sink>(std::move(sink));
    return token;
}

void RemoveSink(int token) {
    std::lock_guard lock(SinkMutex());
    Sinks().erase(token);
}
}  // namespace Log

// The sink captures this, so the object must stay at one address. It copies the entry because
// Write reuses that storage for the thread's next line.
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

// Searches the text, not the context name. An empty fragment matches each entry.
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
