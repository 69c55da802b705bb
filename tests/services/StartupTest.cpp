/*
 * Tests the start of the services facade from end to end, and some of its parts alone. The facade
 * tests prepare preferences or settings first, create the facade, then step the engine until it
 * reports itself initialized, and judge the run by the log, the stored consent value and the
 * popup. The registry test needs neither facade nor frames: it hands fake services straight to the
 * initializer and checks start order, combined status and late reports. The remaining tests cover
 * log lines, duration texts and the consent popup's labels and link.
 */
#include <regex>

#include "ServicesTestSupport.h"
#include "services/LogColor.h"
#include "services/Logger.h"
#include "services/ads/MediationAdvertisingService.h"
#include "services/consent/PrivacyPolicyConstants.h"
#include "services/ServicesInitializer.h"

using namespace OrvantisSDK;

namespace {
// Returns the bare messages of the Info entries, in log order. The whole entry must match, so
// "01/02/2024 10:00:00.000000 Orvantis:I: Request GDPR" gives "Request GDPR", while a line wrapped
// in colour tags is left out.
std::vector<std::string> OrvantisInfoTexts(const LogCapture& log) {
    std::vector<std::string> out;
    static const std::regex line(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.\d{6} Orvantis:I: (.*)$)");
    for (auto& e : log.Entries()) {
        std::smatch m;
        if (e.level == ::LogLevel::Info && std::regex_match(e.text, m, line)) out.push_back(m[1]);
    }
    return out;
}
}  // namespace

TEST_F(ServicesFixture, FirstStartWaitsForConsentThenStartsInOrderAndReportsOnce) {
    LogCapture log;
    CreateFacade();
    int initialized = 0;
    // The flag has to be true already when the event is raised, so that a listener can rely on it.
    Orvantis::OnInitialized().AddListener([&] {
        EXPECT_TRUE(Orvantis::IsInitialized());
        ++initialized;
    });
    // Half a second of frames with no answer to the popup: the start must still be waiting.
    Engine::RunFrames(30);
    EXPECT_FALSE(Orvantis::IsInitialized());
    ASSERT_TRUE(FakePrivacyView::Latest);
    EXPECT_TRUE(log.Contains("Request GDPR"));
    EXPECT_TRUE(OrvantisInfoTexts(log).size() == 1);  // only the request so far

    FakePrivacyView::Latest->accept();
    // No frame has run since the press, so the value must be stored within the accept call itself.
    EXPECT_EQ(PreferenceStore::GetInt(PrivacyPolicyConstants::GdprKey), 1);
    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 120));
    // Leaves room for the popup to be destroyed, and for a wrong second event to show up in the
    // count.
    Engine::RunFrames(2);
    EXPECT_FALSE(FakePrivacyView::Latest);  // the popup is gone
    EXPECT_EQ(initialized, 1);

    std::vector<std::string> prefixes = {"Request GDPR", "GDPR initialization time ", "ATT initialization time ",
                                         "Analytics Initialization", "Use Legacy Event System: False",
                                         "Analytics initialization time ", "Advertising Initialization",
                                         "Advertising initialization time ", "Orvantis SDK initialization time "};
    // Collects the prefix of each message that matches one, so equality with the list checks
    // order, presence and absence of repeats together. "Analytics Initialization" counts only as
    // the whole message; messages with no listed prefix are ignored.
    std::vector<std::string> seen;
    for (auto& t : OrvantisInfoTexts(log))
        for (auto& p : prefixes)
            if (t.rfind(p, 0) == 0 && (p != "Analytics Initialization" || t == p)) seen.push_back(p);
    EXPECT_EQ(seen, prefixes);
    const auto texts = OrvantisInfoTexts(log);
    const auto last = std::find_if(texts.begin(), texts.end(),
                                   [](const std::string& t) { return t.rfind("Orvantis SDK initialization time ", 0) == 0; });
    ASSERT_NE(last, texts.end());
    // The fraction is optional because a duration of whole seconds is printed without one.
    EXPECT_TRUE(std::regex_match(*last, std::regex(R"(Orvantis SDK initialization time \d\d:\d\d:\d\d(\.\d{7})?)"))) << *last;
}

TEST_F(ServicesFixture, SecondStartSkipsThePopupAndAFacadeCreatedLaterDoesNotRestart) {
    // Has to be stored before the facade exists. With 2 under this key the start goes through
    // without asking.
    PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 2);
    LogCapture log;
    CreateFacade();
    int initialized = 0;
    Orvantis::OnInitialized().AddListener([&] { ++initialized; });
    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 60));
    EXPECT_FALSE(log.Contains("Request GDPR"));
    // A second facade in the same engine run gets 60 frames to misbehave; both the event count and
    // the log count must stay at 1.
    CreateFacade();
    Engine::RunFrames(60);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(log.Count("Orvantis SDK initialization time "), 1);
}

TEST_F(ServicesFixture, EmptyServiceListsWithConsentSwitchedOffFinishInAFewFrames) {
    // Replaces the shipped settings for this test and must come before the facade is created; the
    // fixture's TearDown puts them back.
    Resources::AddInMemory("Orvantis/OrvantisSDKSettings", R"({"$type": "Settings",
        "CoreSettings": {"IsPrivacyPolicyEnabled": false, "IsAttEnabled": false},
        "LoggingSettings": {"ReleaseBuildLogLevel": 0},
        "AdvertisingSettings": {"IsMediationEnabled": false}})");
    CreateFacade();
    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 6));
    // A step that is switched off leaves its service null, so callers have to check these
    // pointers.
    EXPECT_EQ(Orvantis::PrivacyPolicyService(), nullptr);
    EXPECT_EQ(Orvantis::AttService(), nullptr);
    EXPECT_EQ(PreferenceStore::HasKey(PrivacyPolicyConstants::GdprKey), false);
}

TEST_F(ServicesFixture, AdServiceThatNeverAnswersHoldsTheGateOnlyForTheBound) {
    PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
    AdsSdk::SetNeverInitialize(true);
    LogCapture log;
    CreateFacade();
    // The bound in frames at 60 per second, plus half a second of slack: a bound of 2 s would give
    // 2 * 60 + 30 = 150 frames.
    const int frames = static_cast<int>(Orvantis::ServiceStartTimeoutSeconds * 60) + 30;
    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, frames));
    EXPECT_TRUE(log.Contains(::LogLevel::Warning, "Advertising services did not report"));
}

namespace {
// A service that writes its id into a list shared with the other fakes when started, then reports
// a fixed status, either inside Initialize or later when the test calls Report. The list is not
// owned and must outlive the service.
class FakeService final : public IInitializable {
public:
    FakeService(int priority, std::vector<int>* order, int id, InitializationStatus report, bool reportAtOnce = true)
        : _priority(priority), _order(order), _id(id), _report(report), _atOnce(reportAtOnce) {}
    int Priority() const override { return _priority; }
    void Initialize(bool) override {
        _order->push_back(_id);
        ++starts;
        if (_atOnce) Report();
    }
    // Raises the event on every call, which lets a test send a late or a repeated report.
    void Report() { OnServiceInitialized.Invoke(this, _report); }
    std::string ServiceTypeName() const override { return "Fake" + std::to_string(_id); }
    int starts = 0;

private:
    int _priority;
    std::vector<int>* _order;
    int _id;
    InitializationStatus _report;
    bool _atOnce;
};

// Makes the outcome of a pass visible: every status raised by the event is kept, and calls of the
// protected hook are counted.
class ProbeInitializer final : public ServicesInitializer {
public:
    int after = 0;
    std::vector<InitializationStatus> results;
    ProbeInitializer() {
        // The listener captures this, so the object has to stay where it was built.
        OnInitialized.AddListener([this](InitializationStatus s) { results.push_back(s); });
    }

protected:
    void AfterInitializationCallback(InitializationStatus) override { ++after; }
};
}  // namespace

TEST_F(ServicesFixture, RegistryStartsByStablePriorityAndReportsOneStatus) {
    std::vector<int> order;
    FakeService a(5, &order, 1, InitializationStatus::Success), b(-1, &order, 2, InitializationStatus::Failed),
        c(5, &order, 3, InitializationStatus::Success);
    LogCapture log;
    ProbeInitializer registry;
    // The service a is passed twice but must start once. Priority -1 goes first, and the two
    // services with 5 keep the order they were passed in, which gives ids 2, 1, 3.
    registry.Initialize({&a, &b, &c, &a}, true);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(a.starts, 1);
    // One failure among three services makes the combined status Failed, yet the two that
    // succeeded stay available.
    EXPECT_EQ(registry.results, (std::vector<InitializationStatus>{InitializationStatus::Failed}));
    EXPECT_EQ(registry.AvailableServices(), (std::vector<IInitializable*>{&a, &c}));
    EXPECT_TRUE(log.Contains(::LogLevel::Error, "Service Fake2 initialized with status Failed"));
    EXPECT_EQ(registry.after, 1);

    // A second report of the same service changes nothing.
    a.Report();
    EXPECT_EQ(registry.AvailableServices().size(), 2u);
    EXPECT_EQ(registry.results.size(), 1u);

    ProbeInitializer empty;
    empty.Initialize({}, false);
    // With nothing to wait for, the pass ends inside Initialize with status None, and the hook is
    // not called.
    EXPECT_TRUE(empty.IsInitialized());
    EXPECT_EQ(empty.results, (std::vector<InitializationStatus>{InitializationStatus::None}));
    EXPECT_EQ(empty.after, 0);

    // Reports during Initialize do not end the pass before the later services start.
    std::vector<int> order2;
    FakeService quick(0, &order2, 1, InitializationStatus::Success), slow(1, &order2, 2, InitializationStatus::Success, false);
    ProbeInitializer pass;
    pass.Initialize({&quick, &slow}, false);
    // The second service has started but not reported, so the pass stays open until its report
    // arrives.
    EXPECT_FALSE(pass.IsInitialized());
    slow.Report();
    EXPECT_EQ(pass.results, (std::vector<InitializationStatus>{InitializationStatus::Success}));
}

TEST_F(ServicesFixture, LoggerFormatThresholdsAndColours) {
    LogCapture log;
    Logger logger(OrvantisSDK::LogLevel::Warning);
    logger.LogInfo("hidden");
    logger.LogWarning("x");
    logger.LogError("boom", LogColor::Red);
    Logger strict(OrvantisSDK::LogLevel::Error);
    strict.LogWarning("dropped");
    auto entries = log.Entries();
    // Of the four calls, the info message lies below the Warning threshold and "dropped" below the
    // Error one, which leaves "x" and "boom".
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, ::LogLevel::Warning);
    EXPECT_TRUE(std::regex_match(entries[0].text, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.\d{6} Orvantis:W: x)")));
    EXPECT_EQ(entries[1].level, ::LogLevel::Error);
    // The colour tags enclose the whole line, time stamp included, not just the message.
    EXPECT_TRUE(std::regex_match(entries[1].text,
                                 std::regex(R"(<color=#FF0000>\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.\d{6} Orvantis:E: boom</color>)")));
    EXPECT_THROW(logger.Log(static_cast<OrvantisSDK::LogLevel>(7), "x", ""), std::out_of_range);

    log.Clear();
    EventProperties p = EventProperties::object();
    p["a"] = 1;
    p["b"] = "c";
    // Parameters are printed as [key, value] pairs with strings unquoted; an empty object drops
    // the "with parameters" part altogether.
    Orvantis::LogEvent("X", "m", p);
    Orvantis::LogEvent("X", "n", EventProperties::object());
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_NE(log.Entries()[0].text.find("Orvantis:I: Send Event to X: m with parameters: [a, 1] [b, c]"), std::string::npos);
    EXPECT_TRUE(log.Entries()[1].text.ends_with("Send Event to X: n"));

    EXPECT_EQ(LogColor::ColorToHex(Color::red()), "#FF0000");
    // Channels are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128, which is 80 in hex.
    EXPECT_EQ(LogColor::ColorToHex(Color(0.5f, 0, 1)), "#8000FF");
    using namespace std::chrono;
    EXPECT_EQ(Orvantis::FormatDuration(seconds(3)), "00:00:03");
    // The fraction counts units of 100 ns in seven digits: 500 ms is 5000000 of them, and 100 ns
    // in the next line is the single last digit.
    EXPECT_EQ(Orvantis::FormatDuration(milliseconds(1500)), "00:00:01.5000000");
    EXPECT_EQ(Orvantis::FormatDuration(hours(2) + minutes(3) + nanoseconds(100)), "02:03:00.0000001");
}

TEST_F(ServicesFixture, ConsentTextsAndLink) {
    EXPECT_THROW(Orvantis::SetPrivacyPolicyTexts(nullptr), std::invalid_argument);
    PrivacyPolicyTexts texts{"H", "D", "L", "A"};
    // Set before the facade is created, so that the popup already shows these texts when it
    // appears.
    Orvantis::SetPrivacyPolicyTexts(&texts);
    std::vector<std::vector<std::string>> opened;
    Os::SetUrlOpenerForTests([&](std::vector<std::string> args) {
        opened.push_back(args);
        return true;
    });
    CreateFacade();
    Engine::RunFrames(3);
    ASSERT_TRUE(FakePrivacyView::Latest);
    EXPECT_EQ(FakePrivacyView::Latest->labels.Header, "H");
    FakePrivacyView::Latest->link();
    ASSERT_EQ(opened.size(), 1u);
    // Only the last argument is checked, as the link; whatever comes before it is left open.
    EXPECT_EQ(opened[0].back(), "https://example.com/ridgeline/privacy");
    Engine::RunFrames(3);
    EXPECT_TRUE(FakePrivacyView::Latest);  // the link does not close the popup
    // The opener refers to the local list above, so it must not stay installed after the test.
    Os::SetUrlOpenerForTests(nullptr);
}
