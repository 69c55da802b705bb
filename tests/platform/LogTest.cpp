/*
 * Checks the logger through the three ways its lines leave it: a capture, a file and added sinks.
 * It also covers the escaping of outside text and the cost of a line. Console output is switched
 * off for the tests that write lines and on again afterwards, as the setting is shared by the
 * whole process.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#define RIDGELINE_ALLOCATION_COUNTER_API_ONLY
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

TEST(Log, CaptureSeesLinesByLevel) {
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    Log::Info("hello");
    Log::Errorf("Slot {0} not exist", 9);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Slot 9 not exist"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "hello"));
    // The formatted error is not counted here, so levels are matched exactly and not as a minimum.
    EXPECT_EQ(capture.Count(LogLevel::Info), 1);
    Log::SetConsoleEnabled(true);
}

// Opening the same path a second time moves the first run's lines to the "previous" file and
// starts the current one empty.
TEST(Log, FileTakesEveryLevelWithTimestampsAndKeepsThePreviousRun) {
    TempFolder folder;
    const auto path = folder / "ridgeline.log";
    Log::SetConsoleEnabled(false);
    // Set above Info on purpose: the info line must reach the file anyway, because this level
    // limits the console only.
    Log::SetConsoleLevel(LogLevel::Error);
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, error)) << error;
    Log::Info("first run: services started");
    Log::Warning("first run: a warning");
    Log::CloseFile();
    ASSERT_TRUE(Log::OpenFile(path, error)) << error;
    EXPECT_EQ(Log::FilePath(), path);
    Log::Error("second run");
    Log::CloseFile();
    Log::Info("after close: nowhere");
    Log::SetConsoleLevel(LogLevel::Info);
    Log::SetConsoleEnabled(true);

    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string previous = read(folder / "ridgeline.previous.log");
    const std::string current = read(path);
    EXPECT_TRUE(std::regex_search(previous, std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}Z \[info\] first run: services started\n)")))
        << previous;
    EXPECT_NE(previous.find("[warning] first run: a warning\n"), std::string::npos);
    EXPECT_NE(current.find("[error] second run\n"), std::string::npos);
    EXPECT_EQ(current.find("first run"), std::string::npos);
    EXPECT_EQ(current.find("nowhere"), std::string::npos);

    // A folder that cannot hold the file says why.
    EXPECT_FALSE(Log::OpenFile(folder / "ridgeline.log" / "x.log", error));
    EXPECT_FALSE(error.empty());
}

// Control bytes become a short escape or \x with two hex digits, and UTF-8 text passes unchanged.
// The backslash is doubled so that an escape written by the logger differs from the same
// characters in the input. The fourth case gives its length, since the zero byte would otherwise
// end the string.
TEST(Log, OutsideTextIsEscapedForOneLine) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain 时间 text", "plain 时间 text"},
        {"line\nforged [E] line", "line\\nforged [E] line"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("a\0b\r\t\x7f", 6), "a\\x00b\\r\\t\\x7f"},
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Escaped(c.in), c.out);
}

// Lines are put together in an entry each thread keeps: a line written from a sink must be one of its own
// (the line being handed out reaches the sinks after it unchanged), and once warm a line allocates nothing.
TEST(Log, ALineFromASinkIsItsOwnAndWarmLinesAllocateNothing) {
    Log::SetConsoleEnabled(false);
    std::vector<std::string> seen;
    // Answers only one exact text, so its own warning does not set it off again.
    const int echo = Log::AddSink([](const LogEntry& e) {
        if (e.text == "a line the echo answers") Log::Warning("the echo's own line");
    });
    const int record = Log::AddSink([&seen](const LogEntry& e) { seen.push_back(e.text); });
    Log::Info("a line the echo answers");
    Log::RemoveSink(echo);
    Log::RemoveSink(record);
    // The echo was added first, so its nested line passes through both sinks before the outer line
    // reaches the recorder.
    EXPECT_EQ(seen, (std::vector<std::string>{"the echo's own line", "a line the echo answers"}));

    int lines = 0;
    const int count = Log::AddSink([&lines](const LogEntry& e) { lines += e.text.size() > 40; });
    const std::string text = "a line long enough to need the heap as a new string";
    // Warms the thread's entry up; this line may allocate and is left out of the count, but it
    // brings the total of lines to 6.
    Log::Info(text);
    unsigned long long allocations = 0;
    {
        AllocationCounter::Scope counting;
        for (int i = 0; i < 5; ++i) Log::Info(text);
        // Read before the scope closes and before any assertion, which could allocate too.
        allocations = counting.Allocations();
    }
    Log::RemoveSink(count);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(lines, 6);
}
