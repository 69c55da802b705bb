#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "FrameFixture.h"
#include "WorkerAnswers.h"
#include "frame/NetworkClock.h"
#include "frame/NetworkTimeChecker.h"
#include "frame/UTDispatcher.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/Net.h"

namespace {

const char* kDaytime = "\n60310 24-01-01 00:00:00 00 0 0 123.4 UTC(NIST) *\n";  // 1704067200
constexpr int64_t kServerTime = 1704067200;

// The clock against the real time worker, answering from loopback servers; the frames run on the fixed step
// while the worker answers in real time.
class NetworkClockTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        NetworkTime::Stop();
        Os::SetInternetReachable(true);
        SceneObject::Create("Dispatcher")->AddComponent<UTDispatcher>();
    }
    void TearDown() override {
        NetworkTime::Stop();
        NetworkTime::Configure({});
        Os::SetInternetReachable(true);
        FrameFixture::TearDown();
        UTDispatcher::Drain();
    }
    void UseDaytime(int port, int64_t reuseSeconds = 5) {
        NetworkTimeSettings s;
        s.ObsolescenceSeconds = reuseSeconds;
        s.Server = "127.0.0.1";
        s.Port = port;
        s.ConnectTimeoutMs = s.ReadTimeoutMs = 500;
        NetworkTime::Configure(s);
        NetworkTime::Run();
    }
    NetworkClock* MakeClock() {
        clock = SceneObject::Create("Clock")->AddComponent<NetworkClock>();
        clock->TickEvent.AddListener([this](bool online, int64_t t) { ticks.push_back({online, t, Time::time()}); });
        clock->ActualEvent.AddListener([this](bool v) { actual.push_back(v); });
        return clock;
    }
    // Frames with a little real time between them, so the worker's answers can come in.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Engine::Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    void StepSeconds(float seconds) {
        const float end = Time::time() + seconds;
        StepUntil([&] { return Time::time() >= end; }, 100000);
    }

    struct Tick {
        bool online;
        int64_t time;
        float at;
    };
    NetworkClock* clock = nullptr;
    std::vector<Tick> ticks;
    std::vector<bool> actual;
};

}  // namespace

TEST_F(NetworkClockTest, AsksAgainAfterTheCheckDelayWhenActualAndTheRetryDelayWhenNot) {
    struct Case {
        std::string reply;
        bool online;
        float delay;
    };
    // A reply too short to hold a date is an offline answer carrying the device clock.
    for (const Case& c : {Case{kDaytime, true, 10}, Case{"\n60310 24-01-01", false, 5}}) {
        Net::LoopbackServer server(Net::LoopbackServer::Kind::Tcp, Bytes(c.reply));
        UseDaytime(server.Port());
        const int64_t deviceBefore = NetworkTime::OfflineTime();
        MakeClock();
        EXPECT_EQ(clock->CurrentTime(), -1);
        ASSERT_TRUE(StepUntil([&] { return ticks.size() >= 2; }, 100000)) << c.reply;
        EXPECT_EQ(ticks[0].online, c.online);
        if (c.online)
            EXPECT_EQ(ticks[0].time, kServerTime);
        else
            EXPECT_GE(ticks[0].time, deviceBefore);
        EXPECT_EQ(clock->IsActual(), c.online);
        EXPECT_EQ(clock->CurrentTime(), ticks[1].time);
        // Each wait starts when the answer is in; the worker takes a few frames to answer.
        EXPECT_GE(ticks[1].at - ticks[0].at, c.delay);
        EXPECT_LT(ticks[1].at - ticks[0].at, c.delay + 1.0f);
        // An offline clock never became actual, so it never raised ActualEvent.
        EXPECT_EQ(actual, c.online ? std::vector<bool>{true} : std::vector<bool>{});
        // The online answer is reused for a few seconds of the device clock; an offline one never is.
        EXPECT_EQ(server.Connections(), c.online ? 1 : 2);

        DestroyImmediate(clock->gameObject());
        ticks.clear();
        actual.clear();
        NetworkTime::Stop();
    }
}

TEST_F(NetworkClockTest, WithoutTheNetworkTheClockIsNotActualAndAsksNothing) {
    Net::LoopbackServer server(Net::LoopbackServer::Kind::Tcp, Bytes(kDaytime));
    UseDaytime(server.Port(), /*reuseSeconds=*/0);  // every request reaches the server
    MakeClock();
    ASSERT_TRUE(StepUntil([&] { return clock->IsActual(); }));

    Os::SetInternetReachable(false);
    StepSeconds(12);  // past the check delay: the clock finds the network gone
    EXPECT_FALSE(clock->IsActual());
    EXPECT_EQ(actual, (std::vector<bool>{true, false}));
    const int asked = server.Connections();
    StepSeconds(30);
    EXPECT_EQ(server.Connections(), asked) << "no request while offline";
    EXPECT_FALSE(clock->IsActual());

    Os::SetInternetReachable(true);
    ASSERT_TRUE(StepUntil([&] { return clock->IsActual(); }));
    EXPECT_EQ(server.Connections(), asked + 1);

    // Switched off, the clock is no longer current.
    clock->SetEnabled(false);
    EXPECT_FALSE(clock->IsActual());
    EXPECT_EQ(actual.back(), false);
}

// Offline the clock retries every few seconds; its warning comes once per outage, and the return of
// network time is told once too.
TEST_F(NetworkClockTest, AnOutageIsLoggedOnceAndItsEndOnce) {
    using TT = NetworkTime::TimeType;
    Os::SetInternetReachable(false);  // the routine waits; the answers below come straight in
    MakeClock();
    LogCapture log;
    clock->OnTimeUpdate(TT::OnlineTime, kServerTime);
    for (int i = 0; i < 4; ++i) clock->OnTimeUpdate(TT::OfflineTime, kServerTime + 5 * i);
    EXPECT_EQ(log.Count("Time Error Update"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Time Error Update"));
    EXPECT_FALSE(log.Contains("Network time again"));

    clock->OnTimeUpdate(TT::OnlineTime, kServerTime + 30);
    clock->OnTimeUpdate(TT::OnlineTime, kServerTime + 40);
    EXPECT_EQ(log.Count("Network time again"), 1);
    // A second outage is a new one.
    clock->OnTimeUpdate(TT::OfflineTime, kServerTime + 50);
    clock->OnTimeUpdate(TT::OfflineTime, kServerTime + 55);
    EXPECT_EQ(log.Count("Time Error Update"), 2);
    EXPECT_EQ(ticks.size(), 9u) << "every answer still ticks";
}

TEST_F(NetworkClockTest, SmoothClockStartsAtEachAnswerAndAddsOneSecondAtATime) {
    MakeClock();
    std::vector<int64_t> smooth;
    clock->SmoothTickEvent.AddListener([&](int64_t t) { smooth.push_back(t); });
    // No answer yet: the smooth clock stays idle at -1.
    StepSeconds(2.5f);
    EXPECT_EQ(clock->SmoothTime(), -1);
    EXPECT_TRUE(smooth.empty());

    clock->OnTimeUpdate(NetworkTime::TimeType::OnlineTimeBuffered, 1000);
    EXPECT_TRUE(clock->IsActual());
    EXPECT_EQ(smooth, std::vector<int64_t>{1000});
    // Unscaled time: slow motion does not slow the clock.
    Time::SetTimeScale(0.25f);
    Engine::RunFrames(60 * 3 + 2);
    Time::SetTimeScale(1);
    EXPECT_EQ(smooth, (std::vector<int64_t>{1000, 1001, 1002, 1003}));
    clock->OnTimeUpdate(NetworkTime::TimeType::OfflineTime, 500);
    EXPECT_FALSE(clock->IsActual());
    EXPECT_EQ(clock->SmoothTime(), 500);
    EXPECT_EQ(smooth.back(), 500);
}

TEST_F(NetworkClockTest, AnAnswerForADestroyedClockIsDropped) {
    Net::LoopbackServer server(Net::LoopbackServer::Kind::Tcp, Bytes(kDaytime));
    UseDaytime(server.Port());
    MakeClock();
    Engine::Step();  // the routine's first frame
    Engine::Step();  // the request is on its way
    DestroyImmediate(clock->gameObject());
    // Requests are answered in order: once this one is answered, the clock's answer has been queued.
    std::atomic<bool> marker{false};
    NetworkTime::RequestTime([&](NetworkTime::TimeType, int64_t) { marker = true; });
    ASSERT_TRUE(StepUntil([&] { return marker.load() && UTDispatcher::PendingCount() == 0; }, 2000));
    EXPECT_EQ(server.Connections(), 1);
    Engine::RunFrames(5);
    EXPECT_TRUE(ticks.empty());
}

TEST(NetworkClockFormat, DateAndTimeLeft) {
    EXPECT_EQ(NetworkClock::FormatUtc(kServerTime + 3723, "yyyy-MM-dd HH:mm:ss"), "2024-01-01 01:02:03");
    EXPECT_EQ(NetworkClock::FormatUtc(kServerTime + 3723, "d/M/yy H:m:s 'at' HH"), "1/1/24 1:2:3 at 01");
    EXPECT_EQ(NetworkClock::FormatSpan(20), "00:00:20");
    EXPECT_EQ(NetworkClock::FormatSpan(27 * 3600 + 61), "27:01:01");  // past a day the hours go on
    EXPECT_EQ(NetworkClock::FormatSpan(-5), "00:00:00");
}

TEST(NetworkTimeCheckerTest, AnswersOnceAtATimeAndGivesUpAtItsTimeLimit) {
    Log::SetConsoleEnabled(false);
    WorkerAnswers<NetworkTimeChecker::Result> answers;
    auto waitIdle = [] {
        for (int i = 0; i < 400 && NetworkTimeChecker::IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !NetworkTimeChecker::IsRunning();
    };

    Net::LoopbackServer server(Net::LoopbackServer::Kind::Tcp, Bytes(kDaytime));
    NetworkTimeSettings s;
    s.Server = "127.0.0.1";
    s.Port = server.Port();
    NetworkTime::Configure(s);
    ASSERT_TRUE(NetworkTimeChecker::RequestTime(3, answers.Callback()));
    ASSERT_TRUE(answers.WaitFor(1, 4000));
    EXPECT_EQ(answers.got[0], std::make_pair(NetworkTimeChecker::Result::OnlineTime, kServerTime));
    ASSERT_TRUE(waitIdle()) << "a finished request ends its time-out thread";

    // A silent server: the time limit ends the request with the device clock.
    Net::LoopbackServer silent(Net::LoopbackServer::Kind::Tcp, {}, /*silent=*/true);
    s.Port = silent.Port();
    NetworkTime::Configure(s);
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(NetworkTimeChecker::RequestTime(0.3f, answers.Callback()));
    EXPECT_FALSE(NetworkTimeChecker::RequestTime(0.3f, answers.Callback()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can only have one active network time request at a time."));
    ASSERT_TRUE(answers.WaitFor(2, 4000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(answers.got[1].first, NetworkTimeChecker::Result::OfflineTime);
    EXPECT_GE(answers.got[1].second, kServerTime);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(answers.got.size(), 2u);
    NetworkTime::Configure({});
    Log::SetConsoleEnabled(true);
}
