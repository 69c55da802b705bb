/*
 * Checks the process-wide Os functions, from data folder choice and link opening to the clock,
 * directory listing and large heap pages. Much of what they read is global state: environment
 * variables, a URL opener, a clock override and a frame rate listener. ScopedEnv restores
 * variables when its scope ends, while the hooks and overrides are cleared by explicit calls near
 * the end of the test that set them. LogCapture turns warnings into something a test can count,
 * with console output switched off meanwhile.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "support/TempFolder.h"

namespace {
// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The text is copied before setenv runs, because a later setenv or unsetenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        // Null removes the variable for the scope, which is a different state from setting it to
        // an empty string.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty _old means the variable was not set before, so it is removed again. Nested objects
    // for one name unwind in reverse order, each restoring the value it found.
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests here pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

// sys_days counts whole days from the Unix epoch and the other fields are added as durations, so
// the local time zone plays no part in the result.
Os::TimePoint Utc(int y, unsigned m, unsigned d, int h, int min, int s, int us) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s} + microseconds{us};
}
}  // namespace

TEST(Os, DataFolderPrefersOverrideThenXdgThenHome) {
    TempFolder temp;
    const std::string home = (temp / "home").string();
    const std::string xdg = (temp / "xdg").string();
    ScopedEnv homeEnv("HOME", home.c_str());
    {
        ScopedEnv xdgEnv("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Os::DataFolder(), temp / "home/.local/share/ridgeline");
    }
    {
        // The XDG rules require absolute paths, so a relative value counts as unset and the lookup
        // falls back to HOME.
        ScopedEnv xdgEnv("XDG_DATA_HOME", "relative/is/ignored");
        EXPECT_EQ(Os::DataFolder(), temp / "home/.local/share/ridgeline");
    }
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.c_str());
    EXPECT_EQ(Os::DataFolder(), temp / "xdg/ridgeline");
    // The override wins although XDG_DATA_HOME is still set, and it is used as given, with no
    // "ridgeline" folder appended.
    Os::SetDataFolder(temp / "flag/dir");
    EXPECT_EQ(Os::DataFolder(), temp / "flag/dir");
    // An empty path clears the override, and the environment decides again.
    Os::SetDataFolder({});
    EXPECT_EQ(Os::DataFolder(), temp / "xdg/ridgeline");

    // Each folder handed out exists.
    EXPECT_TRUE(std::filesystem::is_directory(temp / "home/.local/share/ridgeline"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "xdg/ridgeline"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "flag/dir"));
}

TEST(Os, OpenUrlPassesOnlyWebLinksAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    // This opener records the argument list instead of starting a program. It captures a local by
    // reference, so it must be removed before the test returns.
    Os::SetUrlOpenerForTests([&](std::vector<std::string> argv) {
        launched.push_back(std::move(argv));
        return true;
    });
    Log::SetConsoleEnabled(false);

    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme is matched without regard to case, but a web prefix alone is not enough:
    // something must follow it, and links with spaces or a newline further on are refused.
    const Case cases[] = {
        {"https://example.com/privacy?lang=en&x=1", true},
        {"HTTP://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"; rm -rf ~", false},
        {"https://example.com; rm -rf ~", false},
        {"https://example.com/$(reboot)\n", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        launched.clear();
        LogCapture log;
        EXPECT_EQ(Os::OpenUrl(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(launched.size(), 1u);
            // The link stays one unchanged element, so its "?" and "&" are not split or
            // interpreted on the way.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_TRUE(log.Entries().empty());
        } else {
            EXPECT_TRUE(launched.empty());
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        }
    }
    Os::SetUrlOpenerForTests(nullptr);
    Log::SetConsoleEnabled(true);
}

TEST(Os, BreakAndLogTimestamp) {
    EXPECT_EQ(Os::FormatLogTimestamp(Utc(2024, 2, 29, 13, 5, 9, 123456)), "02/29/2024 13:05:09.123456");
    EXPECT_EQ(Os::FormatLogTimestamp(Utc(2031, 12, 31, 23, 59, 59, 999999)), "12/31/2031 23:59:59.999999");
    // Before the epoch the fields still count forward within the second.
    Os::CalendarTime t = Os::Break(Os::TimePoint{} - std::chrono::microseconds(1));
    // One microsecond before the epoch is 12/31/1969 23:59:59.999999. Truncating toward zero would
    // give 1970 and a negative microsecond, so the split has to round down.
    EXPECT_EQ(t.year, 1969);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 31);
    EXPECT_EQ(t.second, 59);
    EXPECT_EQ(t.microsecond, 999999);
}

TEST(Os, OverriddenClockAndLocalTime) {
    // The 250 microseconds show that the fraction is padded to six digits, as ".000250".
    const Os::TimePoint noon = Utc(2024, 6, 1, 12, 0, 0, 250);
    ScopedEnv tz("TZ", "XYZ-3");  // POSIX sign: three hours east of UTC
    // The C library keeps its own copy of the zone, which tzset refreshes from TZ.
    tzset();
    Os::SetUtcOverride(noon);
    EXPECT_EQ(Os::UtcNow(), noon);
    EXPECT_EQ(Os::LocalOffset(noon), std::chrono::hours(3));
    EXPECT_EQ(Os::FormatLogTimestamp(Os::LocalNow()), "06/01/2024 15:00:00.000250");
    Os::SetUtcOverride(std::nullopt);
    EXPECT_LT(std::chrono::abs(Os::UtcNow() - std::chrono::system_clock::now()), std::chrono::seconds(5));
    // The destructor of tz restores the variable only, so the library's zone is reset here while
    // TZ is absent.
    unsetenv("TZ");
    tzset();
}

TEST(Os, AppVersionIsTheBuildVersion) {
    EXPECT_EQ(Os::AppVersion(), RIDGELINE_VERSION);
    EXPECT_FALSE(Os::AppVersion().empty());
}

TEST(Os, ListDirectoryGivesSortedFileNames) {
    TempFolder temp;
    for (const char* name : {"b.png", "a.png", "C.txt"}) std::ofstream(temp / name) << "x";
    std::filesystem::create_directories(temp / "sub");
    // Order is by byte value, so "C.txt" (0x43) precedes "a.png" (0x61). The folder "sub" is left
    // out.
    EXPECT_EQ(Os::ListDirectory(temp.Path()), (std::vector<std::string>{"C.txt", "a.png", "b.png"}));

    Log::SetConsoleEnabled(false);
    LogCapture log;
    EXPECT_TRUE(Os::ListDirectory(temp / "missing").empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Log::SetConsoleEnabled(true);
}

TEST(OsFrameRate, TargetFrameRateReachesItsListener) {
    std::vector<int> seen;
    Os::SetTargetFrameRateListener([&](int fps) { seen.push_back(fps); });
    Os::SetTargetFrameRate(30);
    EXPECT_EQ(Os::TargetFrameRate(), 30);
    // Without a listener the value is still stored: -1 is read back below, while seen keeps only
    // the 30.
    Os::SetTargetFrameRateListener(nullptr);
    Os::SetTargetFrameRate(-1);
    EXPECT_EQ(seen, std::vector<int>{30});
    EXPECT_EQ(Os::TargetFrameRate(), -1);
}

TEST(Os, HeapOnLargePagesWhereOffered) {
    int onStack = 0;
    // A stack address lies outside the heap, so the answer is false whatever the system offers.
    EXPECT_FALSE(Os::OnLargePages(&onStack));
    if (!Os::PreferLargePages()) GTEST_SKIP() << "no large pages for this heap (sanitizer or kernel setting)";
    // A block allocated after the advice lies in the advised part of the heap (past the large page the heap
    // had begun), even one as big as went to a mapping of its own before.
    auto block = std::make_unique<char[]>(size_t(8) << 20);
    // The probe sits 4 MiB into an 8 MiB block, well away from either edge.
    EXPECT_TRUE(Os::OnLargePages(block.get() + (size_t(4) << 20)));
    EXPECT_TRUE(Os::PreferLargePages());
}
