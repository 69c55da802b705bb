#pragma once
// Operating-system services: clocks, app version, data folder, screen-sleep switch, URLs, directory listing.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Os {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    // A time point broken into calendar fields (no time zone applied; see LocalNow).
    struct CalendarTime {
        int year = 1970;
        int month = 1;  // 1..12
        int day = 1;    // 1..31
        int hour = 0;
        int minute = 0;
        int second = 0;
        int microsecond = 0;
    };

    // Current UTC time, or the override set for tests.
    static TimePoint UtcNow();
    // Wall-clock local time as a naive time point: UtcNow() shifted by the local UTC offset, so that
    // Break(LocalNow()) reads the local date and time of day.
    static TimePoint LocalNow();
    // Offset of the local zone from UTC at the given UTC instant (daylight saving included).
    static std::chrono::seconds LocalOffset(TimePoint utc);
    // Pins UtcNow (and so LocalNow) to a fixed instant; nullopt restores the real clock.
    static void SetUtcOverride(std::optional<TimePoint> utc);

    static CalendarTime Break(TimePoint t);
    // "MM/dd/yyyy HH:mm:ss.ffffff" of the fields of t (pass LocalNow() for a local stamp).
    static std::string FormatLogTimestamp(TimePoint t);

    static std::string AppVersion();
    // The game's content folder (data assets, animator controllers, pictures, sounds).
    static const std::string& ContentDir();

    // The --data-dir folder when set, else $XDG_DATA_HOME/ridgeline/, else ~/.local/share/ridgeline/.
    // Created on demand.
    static std::filesystem::path DataFolder();
    // An empty path removes the override.
    static void SetDataFolder(const std::filesystem::path& path);

    static void SetScreenNeverSleep(bool neverSleep);
    static bool ScreenNeverSleep();

    // The frame rate the platform paces to; -1 (the default) leaves it to the platform. The window's pacer
    // follows every change.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();
    static void SetTargetFrameRateListener(std::function<void(int)> listener);

    static void SetInternetReachable(bool reachable);
    static bool InternetReachable();

    // Opens an http:// or https:// URL in the user's browser through xdg-open (argument vector, no shell).
    // Anything else is refused with a log line. True when the opener was started.
    static bool OpenUrl(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);
    // Replaces the launch of xdg-open: receives the argument vector instead. nullptr restores it.
    static void SetUrlOpenerForTests(std::function<bool(std::vector<std::string>)> opener);

    // Names of the regular files in a folder, sorted; empty (with a log line) when it cannot be read.
    static std::vector<std::string> ListDirectory(const std::filesystem::path& path);

    // Asks the kernel to back the heap with its large (2 MB) pages where it offers them on request: a battle's
    // soldiers touch more memory each frame than the small pages' translation cache covers. Reserves address
    // space ahead of the heap and advises it, once per process; objects already allocated stay where they are.
    // True when the advice was taken; false under the address sanitizer (its own heap) or off glibc/Linux.
    static bool PreferLargePages();
    // Whether the block lies in memory advised for large pages (reads /proc/self/smaps; for tests and benches).
    static bool OnLargePages(const void* block);
};
