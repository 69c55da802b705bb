/*
 * Runs the NetworkTime worker against small servers on the loopback address and checks which kind
 * of time a request is answered with. A test picks daytime or SNTP through the fixture, starts the
 * worker with Run(), queues callbacks with RequestTime() and waits until the worker has filled an
 * Answers object. A good reply gives online time and a second request is served from the buffer;
 * bad, missing or late replies give offline time. Settings and worker are shared by the whole
 * process, so the worker is stopped before it is configured again. Parsing, SNTP conversion and
 * name lookup are tested without it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "WorkerAnswers.h"
#include "frame/NetworkTime.h"
#include "platform/core/Log.h"
#include "platform/net/Net.h"

namespace {

// Answers collected from the worker thread. (The game hops them to the main thread through UTDispatcher;
// these tests only look at what the worker hands over.)
using Answers = WorkerAnswers<NetworkTime::TimeType>;

// Builds an SNTP packet with the transmit time in bytes 40 to 47. Writes past size are skipped, so
// a size of 40 gives a reply that ends just before the transmit time.
std::vector<uint8_t> SntpReply(uint8_t mode, uint8_t stratum, uint32_t seconds, uint32_t fraction, size_t size = 48) {
    std::vector<uint8_t> r(size, 0);
    // Version 3 sits above the three mode bits: mode 4, a server reply, gives 0x1C, and mode 3, a
    // client request, gives 0x1B.
    if (size > 0) r[0] = static_cast<uint8_t>((3 << 3) | mode);
    if (size > 1) r[1] = stratum;
    auto put = [&](size_t at, uint32_t v) {
        // Network byte order, highest byte first: i = 0 shifts by 24, i = 3 by 0.
        for (int i = 0; i < 4; ++i)
            if (at + i < size) r[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(40, seconds);
    put(44, fraction);
    return r;
}

class NetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // A worker can outlive the test that started it, so each test begins with it stopped.
        NetworkTime::Stop();
    }
    void TearDown() override {
        // The worker stops before the settings go back to their defaults, so it never runs on a
        // half-finished test setup.
        NetworkTime::Stop();
        NetworkTime::Configure({});
    }
    void UseDaytime(int port, int timeoutMs = 5000) {
        NetworkTimeSettings s;
        s.Server = "127.0.0.1";
        s.Port = port;
        // One value limits both connecting and reading, so a test that needs a quick failure
        // passes a single short time-out.
        s.ConnectTimeoutMs = s.ReadTimeoutMs = timeoutMs;
        NetworkTime::Configure(s);
    }
    void UseSntp(int port, int timeoutMs = 5000) {
        NetworkTimeSettings s;
        // UsePool selects SNTP; the pool's own host and port are filled in then, not Server and
        // Port.
        s.UsePool = true;
        s.ServerPool = "127.0.0.1";
        s.PoolPort = port;
        s.ConnectTimeoutMs = s.ReadTimeoutMs = timeoutMs;
        NetworkTime::Configure(s);
    }
};

}  // namespace

TEST(NetworkTimeParse, DaytimeFieldAndSntpConversion) {
    int64_t t = 0;
    // NIST form: line break, modified Julian day, blank, then the date field.
    ASSERT_TRUE(NetworkTime::ParseDaytime("\n60310 24-01-01 00:00:00 00 0 0 123.4 UTC(NIST) *\n", t));
    // 1704067200 is 2024-01-01 00:00:00 UTC; the two-digit year counts from 2000.
    EXPECT_EQ(t, 1704067200);
    EXPECT_TRUE(NetworkTime::ParseDaytime("\n60370 24-02-29 23:59:59 00 0 0   0.0 UTC(NIST) *", t));
    // The leap day: 59 full days after 1704067200, plus 86399 seconds.
    EXPECT_EQ(t, 1709251199);
    // In turn: month 13, 29 February in a year without one, slashes for dashes, a letter in the
    // year, and a text too short to hold the date field.
    for (const char* bad : {"\n60310 24-13-01 00:00:00 00 0 0 UTC", "\n60310 23-02-29 00:00:00 00 0 0 UTC",
                            "\n60310 24/01/01 00:00:00 00 0 0 UTC", "\n60310 2x-01-01 00:00:00 00 0 0 UTC", "short"})
        EXPECT_FALSE(NetworkTime::ParseDaytime(bad, t)) << bad;

    // SNTP counts from 1900 and Unix from 1970, which is 2208988800 seconds later: 3913056000 -
    // 2208988800 = 1704067200.
    EXPECT_EQ(NetworkTime::SntpToUnix(3913056000u, 0), 1704067200);
    EXPECT_EQ(NetworkTime::SntpToUnix(3913056000u, 0xFFFFFFFFu), 1704067200);  // fraction below a second
    // After the 2036 wrap, small second counts belong to the next era.
    EXPECT_EQ(NetworkTime::SntpToUnix(0, 0), 2085978496);
}

TEST_F(NetworkTimeTest, DaytimeAnswerThenBufferedWithoutContactingTheServer) {
    Net::LoopbackServer server(Net::LoopbackServer::Kind::Tcp, Bytes("\n60310 24-01-01 00:00:00 00 0 0 123.4 UTC(NIST) *\n"));
    UseDaytime(server.Port());
    Answers answers;
    NetworkTime::Run();
    EXPECT_TRUE(NetworkTime::IsRunning());
    NetworkTime::RequestTime(answers.Callback());
    NetworkTime::RequestTime(answers.Callback());
    ASSERT_TRUE(answers.WaitFor(2));
    EXPECT_EQ(answers.got[0].first, NetworkTime::TimeType::OnlineTime);
    EXPECT_EQ(answers.got[0].second, 1704067200);
    EXPECT_EQ(answers.got[1].first, NetworkTime::TimeType::OnlineTimeBuffered);
    EXPECT_EQ(answers.got[1].second, 1704067200);
    // One connection for two answers shows that the second did not come from the server.
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(NetworkTimeTest, BadDaytimeRepliesAnswerOffline) {
    struct Case {
        std::string reply;
        // Text the error log must contain. All cases end offline, so this is what tells which
        // check turned the reply down.
        std::string logged;
    };
    // A reply cut off after the date, one of full length with letters for the year, and one beyond
    // the size limit.
    const std::vector<Case> cases = {
        {"\n60310 24-01-01", "Response is null: \\n60310 24-01-01"},  // the line break escaped
        {"\n60310 xx-01-01 00:00:00 00 0 0 123.4 UTC(NIST) *\n", " ---- "},
        {std::string(2000, 'x'), "Reply longer than 1024 bytes"},
    };
    for (const auto& c : cases) {
        Net::LoopbackServer server(Net::LoopbackServer::Kind::Tcp, Bytes(c.reply));
        UseDaytime(server.Port());
        LogCapture log;
        Answers answers;
        NetworkTime::Run();
        // Read before the request, so the offline answer can only be equal or later.
        const int64_t before = NetworkTime::OfflineTime();
        NetworkTime::RequestTime(answers.Callback());
        ASSERT_TRUE(answers.WaitFor(1)) << c.logged;
        EXPECT_EQ(answers.got[0].first, NetworkTime::TimeType::OfflineTime) << c.logged;
        EXPECT_GE(answers.got[0].second, before);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.logged;
        // The server and answers go out of scope here and the next round sets another port, so the
        // worker must be done with all of them.
        NetworkTime::Stop();
    }
}

TEST_F(NetworkTimeTest, SilentServerTimesOutAndTheWorkerGoesOn) {
    Net::LoopbackServer silent(Net::LoopbackServer::Kind::Tcp, {}, /*silent=*/true);
    UseDaytime(silent.Port(), 300);
    Answers answers;
    LogCapture log;
    NetworkTime::Run();
    NetworkTime::RequestTime(answers.Callback());
    ASSERT_TRUE(answers.WaitFor(1));
    EXPECT_EQ(answers.got[0].first, NetworkTime::TimeType::OfflineTime);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Read timed out"));

    // A refused connection (nobody listening) is just as offline.
    int freePort = 0;
    { Net::LoopbackServer gone(Net::LoopbackServer::Kind::Tcp, {}); freePort = gone.Port(); }
    // The port above was bound and then released, so nobody listens on it and the connection is
    // refused instead of left waiting.
    NetworkTime::Stop();
    UseDaytime(freePort, 300);
    NetworkTime::Run();
    NetworkTime::RequestTime(answers.Callback());
    // The first result is still in answers, so this waits for two in total and looks at index 1.
    ASSERT_TRUE(answers.WaitFor(2));
    EXPECT_EQ(answers.got[1].first, NetworkTime::TimeType::OfflineTime);
}

TEST_F(NetworkTimeTest, SntpRepliesAreCheckedBeforeUse) {
    struct Case {
        std::vector<uint8_t> reply;
        NetworkTime::TimeType type;
        const char* what;
    };
    // Apart from the first, each reply breaks one rule. The last matters because SntpToUnix(0, 0)
    // gives a plausible 2085978496, so a zero transmit time has to be turned down before it is
    // converted.
    const std::vector<Case> cases = {
        {SntpReply(4, 2, 3913056000u, 0), NetworkTime::TimeType::OnlineTime, "good"},
        {SntpReply(4, 2, 3913056000u, 0, 40), NetworkTime::TimeType::OfflineTime, "short"},
        {SntpReply(3, 2, 3913056000u, 0), NetworkTime::TimeType::OfflineTime, "client mode"},
        {SntpReply(4, 0, 3913056000u, 0), NetworkTime::TimeType::OfflineTime, "kiss of death stratum"},
        {SntpReply(4, 2, 0, 0), NetworkTime::TimeType::OfflineTime, "no transmit time"},
    };
    for (const auto& c : cases) {
        Net::LoopbackServer server(Net::LoopbackServer::Kind::Udp, c.reply);
        UseSntp(server.Port());
        Answers answers;
        NetworkTime::Run();
        NetworkTime::RequestTime(answers.Callback());
        ASSERT_TRUE(answers.WaitFor(1)) << c.what;
        EXPECT_EQ(answers.got[0].first, c.type) << c.what;
        if (c.type == NetworkTime::TimeType::OnlineTime) {
            EXPECT_EQ(answers.got[0].second, 1704067200);
        }
        NetworkTime::Stop();
    }
}

TEST_F(NetworkTimeTest, SntpSilentServerTimesOut) {
    Net::LoopbackServer silent(Net::LoopbackServer::Kind::Udp, {}, /*silent=*/true);
    UseSntp(silent.Port(), 300);
    Answers answers;
    NetworkTime::Run();
    NetworkTime::RequestTime(answers.Callback());
    ASSERT_TRUE(answers.WaitFor(1));
    EXPECT_EQ(answers.got[0].first, NetworkTime::TimeType::OfflineTime);
    // UDP has no connection to wait for, so the request still reaches the server; it is counted
    // once, and the wait for the answer is what runs out.
    EXPECT_EQ(silent.Connections(), 1);
}

TEST_F(NetworkTimeTest, StopDropsQueuedRequestsAndAThrowingCallbackIsCalledOnce) {
    Net::LoopbackServer silent(Net::LoopbackServer::Kind::Tcp, {}, /*silent=*/true);
    UseDaytime(silent.Port(), 300);
    // The callbacks run on the worker thread while the test reads the count.
    std::atomic<int> calls{0};
    NetworkTime::Run();
    for (int i = 0; i < 3; ++i) NetworkTime::RequestTime([&](NetworkTime::TimeType, int64_t) { ++calls; });
    NetworkTime::Stop();
    EXPECT_FALSE(NetworkTime::IsRunning());
    // Longer than the 300 ms time-out, so a request that survived Stop() would have been answered
    // offline by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(calls.load(), 0);

    Net::LoopbackServer server(Net::LoopbackServer::Kind::Tcp, Bytes("\n60310 24-01-01 00:00:00 00 0 0 123.4 UTC(NIST) *\n"));
    UseDaytime(server.Port());
    LogCapture log;
    Answers after;
    NetworkTime::Run();
    // An exception that leaves a thread's function ends the process, so the worker has to catch
    // this one, log its text and go on to the next request without calling the callback again.
    NetworkTime::RequestTime([&](NetworkTime::TimeType, int64_t) {
        ++calls;
        throw std::runtime_error("listener broke");
    });
    NetworkTime::RequestTime(after.Callback());
    // This request was queued second, so once it is answered the throwing call is over and the
    // count can be read.
    ASSERT_TRUE(after.WaitFor(1));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "listener broke"));
}

TEST_F(NetworkTimeTest, ADrippingServerGetsOneDeadlineForTheWholeReply) {
    // Every byte arrives well inside the read time-out; the whole reply would take about 10 s.
    const std::string daytime = "\n60311 24-01-01 00:00:00 00 0 0  42.0 UTC(NIST) *\n";
    auto server = Net::LoopbackServer::Dripping(Bytes(daytime), 200);
    // With 200 ms between bytes, a 600 ms limit on each single read would never run out. Counted
    // over the whole reply it does, after about three of the 50 bytes.
    UseDaytime(server.Port(), 600);
    Answers answers;
    LogCapture log;
    NetworkTime::Run();
    const auto start = std::chrono::steady_clock::now();
    NetworkTime::RequestTime(answers.Callback());
    ASSERT_TRUE(answers.WaitFor(1, 5000));
    // Leaves a slow machine room above the 600 ms deadline, yet stays far below the time the full
    // reply takes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(answers.got[0].first, NetworkTime::TimeType::OfflineTime);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Read timed out"));
    // What was read so far is logged on one line, its line break escaped.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\\n6"));
}

TEST_F(NetworkTimeTest, StopReturnsPromptlyWhateverTheServerDoes) {
    Net::LoopbackServer silent(Net::LoopbackServer::Kind::Tcp, {}, /*silent=*/true);
    auto dripping = Net::LoopbackServer::Dripping(Bytes(std::string(500, 'x')), 100);
    Net::LoopbackServer silentUdp(Net::LoopbackServer::Kind::Udp, {}, /*silent=*/true);
    // Each setup holds the worker in a different wait: a TCP read that gets nothing, a TCP read
    // that keeps getting single bytes, and a wait for a UDP answer.
    const std::function<void()> servers[] = {
        [&] { UseDaytime(silent.Port(), 5000); },
        [&] { UseDaytime(dripping.Port(), 5000); },
        [&] { UseSntp(silentUdp.Port(), 5000); },
    };
    for (const auto& use : servers) {
        use();
        Answers answers;
        NetworkTime::Run();
        NetworkTime::RequestTime(answers.Callback());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the request is under way
        const auto start = std::chrono::steady_clock::now();
        NetworkTime::Stop();
        // The time-outs are 5000 ms, so a Stop() that sat one out would miss this bound; it has to
        // interrupt the wait.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
        EXPECT_FALSE(NetworkTime::IsRunning());
        EXPECT_TRUE(answers.got.empty());  // a stopped request is never answered
    }
}

TEST(NetworkTimeLookup, ANameLookupIsBoundedAndCancellable) {
    Net::Cancel cancel;
    cancel.Trigger();
    std::string address;
    // Triggered before it starts: it gives up at once, whatever the resolver does.
    EXPECT_EQ(Net::ResolveIPv4("time.example.invalid", address, 5000, &cancel).error, "Cancelled");
    // A trigger stays set until Reset(); without this the next lookup would be cancelled too.
    cancel.Reset();
    EXPECT_FALSE(cancel.Triggered());
    // A dotted address needs no resolver, so it succeeds even with a time-out of 0.
    EXPECT_TRUE(Net::ResolveIPv4("127.0.0.1", address, 0, &cancel));
    EXPECT_EQ(address, "127.0.0.1");
}
