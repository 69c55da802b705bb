/*
 * Provides process-wide services on top of POSIX, glibc and Linux calls. Settings live in
 * file-level variables, with the overrides and the URL opener sharing one mutex. Time flows from
 * UtcNow through LocalOffset into LocalNow, and Break splits a time point into the fields that
 * FormatLogTimestamp prints. A link must pass IsOpenableUrl before OpenUrl gives it to the
 * installed opener or to a forked process. PreferLargePages tunes and advises the heap, and
 * OnLargePages reads back from the kernel whether a given block is covered.
 */
#include "platform/core/Os.h"

#include "platform/core/Log.h"

#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>

#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define RIDGELINE_LARGE_PAGES 1
#endif

#ifndef RIDGELINE_VERSION
#define RIDGELINE_VERSION "0.0.0"
#endif

namespace {
constexpr const char* kGameFolder = "ridgeline";

// Guards g_utcOverride, g_dataFolderOverride and g_urlOpener. It is not recursive, so the
// functions below copy a value out and release the lock before they call anything that might come
// back into Os.
std::mutex& StateMutex() {
    static std::mutex m;
    return m;
}
std::optional<Os::TimePoint> g_utcOverride;
std::filesystem::path g_dataFolderOverride;
std::function<bool(std::vector<std::string>)> g_urlOpener;
std::atomic<bool> g_screenNeverSleep{false};
std::atomic<bool> g_internetReachable{true};

// An unset variable and an empty one give the same result; the null check matters because a
// std::string must not be built from a null pointer.
std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Tries HOME, then the user's passwd entry, and falls back to the current directory so that a path
// comes back even without an account entry.
std::filesystem::path HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

// Starts xdg-open detached: the intermediate child exits at once so no zombie is left behind.
bool LaunchDetached(const std::vector<std::string>& args) {
    // The pointers borrow the strings in args, which must outlive the exec. Building the array
    // before the fork keeps allocation out of the child, where a threaded process may do very
    // little.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) {
        Log::Errorf("OpenUrl: fork failed: {0}", std::strerror(errno));
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            // Reached only when execvp fails. _exit skips exit handlers and stream flushing, which
            // belong to the parent and would otherwise run on copied state.
            _exit(127);
        }
        // The exit code tells the parent whether the second fork worked. The orphaned grandchild
        // is then reaped by init or a subreaper.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is retried on EINTR. The wait is short because the
    // intermediate child does not wait for the browser.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) Log::Error("OpenUrl: could not start xdg-open");
    return ok;
}
}  // namespace

Os::TimePoint Os::UtcNow() {
    {
        std::lock_guard lock(StateMutex());
        if (g_utcOverride) return *g_utcOverride;
    }
    return Clock::now();
}

std::chrono::seconds Os::LocalOffset(TimePoint utc) {
    std::time_t t = Clock::to_time_t(utc);
    // tm_gmtoff counts seconds east of UTC: a zone at UTC+2 gives 7200, so 22:30 UTC becomes 00:30
    // on the next day in LocalNow. A failed conversion counts as UTC.
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

Os::TimePoint Os::LocalNow() {
    // Read once, so that the offset belongs to the very instant it is added to.
    TimePoint utc = UtcNow();
    return utc + LocalOffset(utc);
}

void Os::SetUtcOverride(std::optional<TimePoint> utc) {
    std::lock_guard lock(StateMutex());
    g_utcOverride = utc;
}

Os::CalendarTime Os::Break(TimePoint t) {
    using namespace std::chrono;
    // floor, unlike duration_cast, rounds towards the past, which keeps times before 1970 right:
    // -1 microsecond falls on day -1 and reads 1969-12-31 23:59:59.999999 instead of giving
    // negative fields.
    auto us = floor<microseconds>(t.time_since_epoch());
    auto dayCount = floor<days>(us);
    year_month_day ymd{sys_days{dayCount}};
    auto inDay = us - dayCount;
    // Each step takes the whole units out of what the larger ones left: 3725000042 microseconds
    // give 1 h, 2 min, 5 s and 42 microseconds.
    auto h = duration_cast<hours>(inDay);
    auto m = duration_cast<minutes>(inDay - h);
    auto s = duration_cast<seconds>(inDay - h - m);
    auto f = inDay - h - m - s;

    CalendarTime c;
    c.year = static_cast<int>(ymd.year());
    c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    c.hour = static_cast<int>(h.count());
    c.minute = static_cast<int>(m.count());
    c.second = static_cast<int>(s.count());
    c.microsecond = static_cast<int>(f.count());
    return c;
}

std::string Os::FormatLogTimestamp(TimePoint t) {
    CalendarTime c = Break(t);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}.{:06}", c.month, c.day, c.year, c.hour, c.minute,
                       c.second, c.microsecond);
}

std::string Os::AppVersion() { return RIDGELINE_VERSION; }

const std::string& Os::ContentDir() {
    static const std::string dir = RIDGELINE_CONTENT_DIR;
    return dir;
}

std::filesystem::path Os::DataFolder() {
    std::filesystem::path folder;
    {
        std::lock_guard lock(StateMutex());
        folder = g_dataFolderOverride;
    }
    if (folder.empty()) {
        // XDG says a relative value is invalid and must be ignored.
        std::filesystem::path xdg = EnvOrEmpty("XDG_DATA_HOME");
        if (!xdg.empty() && xdg.is_absolute())
            folder = xdg / kGameFolder;
        else
            folder = HomeFolder() / ".local" / "share" / kGameFolder;
    }
    // The error_code form does not throw on a filesystem error, and an existing folder is no
    // error. The path is returned even when creation fails, so callers find out when they open a
    // file in it.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Errorf("Cannot create data folder {0}: {1}", folder.string(), ec.message());
    return folder;
}

void Os::SetDataFolder(const std::filesystem::path& path) {
    std::lock_guard lock(StateMutex());
    g_dataFolderOverride = path;
}

void Os::SetScreenNeverSleep(bool neverSleep) { g_screenNeverSleep = neverSleep; }
bool Os::ScreenNeverSleep() { return g_screenNeverSleep; }

namespace {
int g_targetFrameRate = -1;
std::function<void(int)>& FrameRateListener() {
    static std::function<void(int)> listener;
    return listener;
}
}  // namespace
void Os::SetTargetFrameRate(int framesPerSecond) {
    g_targetFrameRate = framesPerSecond;
    // Runs on the caller's thread after the value is stored, so TargetFrameRate already returns
    // the new rate inside the listener. Installing a listener does not report the current rate to
    // it.
    if (auto& l = FrameRateListener()) l(framesPerSecond);
}
int Os::TargetFrameRate() { return g_targetFrameRate; }
void Os::SetTargetFrameRateListener(std::function<void(int)> listener) { FrameRateListener() = std::move(listener); }

void Os::SetInternetReachable(bool reachable) { g_internetReachable = reachable; }
bool Os::InternetReachable() { return g_internetReachable; }

bool Os::IsOpenableUrl(const std::string& url) {
    // Only the URL's side is lowered, so prefixes must be given in lower case. The cast is needed
    // because tolower is undefined for negative char values.
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    size_t schemeLength = 0;
    if (startsWithNoCase("https://"))
        schemeLength = 8;
    else if (startsWithNoCase("http://"))
        schemeLength = 7;
    else
        return false;
    if (url.size() == schemeLength) return false;  // no host
    // A URL never holds spaces or control characters; refusing them keeps odd text out of the browser.
    return std::none_of(url.begin(), url.end(), [](char ch) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass; as negative chars they would compare
        // below 0x20 and be refused.
        auto u = static_cast<unsigned char>(ch);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Os::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warningf("OpenUrl refused a link that is not http or https: \"{0}\"", url);
        return false;
    }
    std::vector<std::string> args{"xdg-open", url};
    std::function<bool(std::vector<std::string>)> opener;
    {
        std::lock_guard lock(StateMutex());
        // Copied so the opener runs without the lock and may itself call SetUrlOpenerForTests.
        opener = g_urlOpener;
    }
    if (opener) {
        try {
            return opener(std::move(args));
        } catch (...) {
            Log::Error("OpenUrl: the test opener threw");
            return false;
        }
    }
    return LaunchDetached(args);
}

void Os::SetUrlOpenerForTests(std::function<bool(std::vector<std::string>)> opener) {
    std::lock_guard lock(StateMutex());
    g_urlOpener = std::move(opener);
}

std::vector<std::string> Os::ListDirectory(const std::filesystem::path& path) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec), end;
    if (ec) {
        Log::Warningf("Cannot list folder {0}: {1}", path.string(), ec.message());
        return names;
    }
    // On an error increment turns the iterator into the end iterator, so the loop stops and the
    // names gathered so far are kept.
    for (; it != end; it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read is skipped without being taken
        // for a failed listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    if (ec) Log::Warningf("Listing folder {0} stopped early: {1}", path.string(), ec.message());
    // Directory order is unspecified; this byte-wise sort makes it repeatable, with "B" before
    // "a".
    std::sort(names.begin(), names.end());
    return names;
}

bool Os::PreferLargePages() {
#ifdef RIDGELINE_LARGE_PAGES
    // The initializer runs once even with concurrent callers, and a false result is kept as well.
    static const bool taken = [] {
        constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
        constexpr size_t kReserve = size_t(512) << 20;
        // Big blocks stay in the heap rather than in mappings of their own (those would be small-paged), and
        // every growth of the heap leaves this much room above it, which also keeps the top from being trimmed
        // back past the advised range.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TOP_PAD, static_cast<int>(kReserve));
        // One block larger than the free room at the top makes the heap grow by the reserve now; it starts
        // where that room does, so the advice covers the room too.
        void* probe = std::malloc(mallinfo2().keepcost + kLargePage);
        if (!probe) return false;
        // Rounds up to a 2 MB boundary, for example 0x5012345 to 0x5200000, while the end below is
        // rounded down, so the advice stays within the heap. The address is taken before free
        // because a freed pointer's value must not be used.
        const auto from = (reinterpret_cast<uintptr_t>(probe) + kLargePage - 1) & ~(kLargePage - 1);
        std::free(probe);
        const auto to = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kLargePage - 1);
        // No whole large page fits between the two rounded ends.
        if (to <= from) return false;
        // Success means the kernel accepted the advice, not that large pages are already in place.
        if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) {
            Log::Warning(fmt::format("Large pages refused for the heap: {0}", std::strerror(errno)));
            return false;
        }
        return true;
    }();
    return taken;
#else
    return false;
#endif
}

bool Os::OnLargePages(const void* block) {
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(block);
    std::string line;
    // Carries the answer from a mapping's header to the attribute lines after it. The end address
    // is exclusive: in 1000-3000, 0x2fff is inside and 0x3000 is not.
    bool inside = false;
    while (std::getline(maps, line)) {
        unsigned long begin = 0, end = 0;
        // A mapping's header line is "begin-end perms ..."; its VmFlags line lists "hg" when advised.
        if (std::sscanf(line.c_str(), "%lx-%lx ", &begin, &end) == 2)
            inside = at >= begin && at < end;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.find(" hg") != std::string::npos;
    }
    // Also the answer when smaps cannot be opened or no mapping holds the address.
    return false;
}
