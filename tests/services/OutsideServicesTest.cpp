/*
 * Runs the facade with all five outside analytics services and checks what reaches their SDKs:
 * start order and consent, level and ad events, revenue, failures and late answers. Each SDK keeps
 * a static trace or event record, and the tests compare those records with the captured log.
 * Settings, device id, platform switch and planned SDK outcomes must be set before CreateFacade,
 * because the start-up uses them. Two tests at the end leave the facade out and drive the
 * attribution service and the Brisemetrics client directly.
 */
#include <regex>
#include <thread>

#include "ServicesTestSupport.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameEventsSdk.h"
#include "platform/sdk/MakerAnalyticsPlugin.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "services/AnalyticsManager.h"
#include "services/brisemetrics/Brisemetrics.h"
#include "services/brisemetrics/BrisemetricsService.h"
#include "services/consent/PrivacyPolicyConstants.h"
#include "services/outside/AttributionAnalyticsService.h"
#include "services/outside/GameEventsAnalyticsService.h"
#include "services/outside/ProductAnalyticsService.h"
#include "services/outside/SocialAnalyticsService.h"

using namespace OrvantisSDK;

namespace {
// Every analytics service switched on, info lines kept, an API key and a device id that must never be logged.
const char* AllServicesSettings = R"({"$type": "Settings",
    "LoggingSettings": {"ReleaseBuildLogLevel": 0},
    "PrivacyPolicySettings": {"PrivacyPolicyTemplate": "PrivacyPolicyPopup"},
    "AnalyticsSettings": {"IsProductAnalyticsEnabled": true, "IsAttributionEnabled": true,
        "IsGameEventsAnalyticsEnabled": true, "IsSocialEnabled": true, "IsBrisemetricsEnabled": true},
    "AdvertisingSettings": {"IsMediationEnabled": true, "SupportedAdModules": 7},
    "ProductAnalyticsSettings": {"ApiKey": "product-key-7731"},
    "AttributionSettings": {"AndroidDevKey": "attribution-key-5520", "IOSAppId": "id100"},
    "BrisemetricsSettings": {"AndroidApiKey": "brise-key-9911", "AndroidServerName": "EU1"},
    "MediationSdkSettings": {"SdkKey": "k", "AdModules": [
        {"AdType": 1, "AndroidAdUnitId": "sim_rewarded"}, {"AdType": 2, "AndroidAdUnitId": "sim_interstitial"},
        {"AdType": 4, "AndroidAdUnitId": "sim_banner"}]}})";
// Shows up in the plug-in's init call and must not show up in the log; a constant lets both checks
// use the same text.
constexpr const char* DeviceId = "device-id-4242";

class OutsideServices : public ServicesFixture {
protected:
    // Constructed with the fixture, before SetUp runs, so it also holds the lines logged during
    // start-up.
    LogCapture log;
    void SetUp() override {
        ServicesFixture::SetUp();
        Resources::AddInMemory("Orvantis/OrvantisSDKSettings", AllServicesSettings);
        // Off Android the Brisemetrics client sends nothing to the plug-in, so without this switch
        // its call list would stay empty.
        MakerAnalyticsPlugin::SetAndroid(true);
        AttributionSdk::SetDeviceId(DeviceId);
    }
    // Starts with consent already given. The frame limit is a parameter because a service that
    // does not answer holds the start far longer than the default 120 frames.
    void Start(int frames = 120) {
        PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
        CreateFacade();
        ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, frames));
    }
    std::vector<std::string> OrvantisInfo(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : log.Entries()) {
            auto at = e.text.find("Orvantis:I: " + prefix);
            // 12 is the length of "Orvantis:I: ", so the log tag is cut off while the searched
            // prefix stays in the result, as in "Initialize SimSocial".
            if (at != std::string::npos) out.push_back(e.text.substr(at + 12));
        }
        return out;
    }
    static std::vector<std::string> ProductSent() {
        std::vector<std::string> out;
        for (auto& e : ProductAnalyticsSdk::Sent()) out.push_back(e.name);
        return out;
    }
    // Keeps the logEvent calls and drops set-up calls such as setServer. The first argument is the
    // event name, the second its parameters as JSON text.
    static std::vector<std::string> PluginEvents() {
        std::vector<std::string> out;
        for (auto& c : MakerAnalyticsPlugin::Calls())
            if (c.method == "logEvent") out.push_back(c.args.at(0) + " " + c.args.at(1));
        return out;
    }
};
}  // namespace

TEST_F(OutsideServices, StartInPriorityOrderOnlyAfterConsent) {
    // No consent is stored here, unlike in Start(), so the facade comes up and waits at the popup.
    CreateFacade();
    Engine::RunFrames(60);
    ASSERT_TRUE(FakePrivacyView::Latest);
    // Nothing reaches any outside SDK before the player accepts.
    EXPECT_TRUE(ProductAnalyticsSdk::Trace().empty());
    EXPECT_TRUE(AttributionSdk::Trace().empty());
    EXPECT_TRUE(GameEventsSdk::Trace().empty());
    EXPECT_TRUE(SocialSdk::Trace().empty());
    EXPECT_TRUE(MakerAnalyticsPlugin::Calls().empty());
    EXPECT_TRUE(OrvantisInfo("Initialize ").empty());
    // A notice sent before consent must not get through to the SDK either.
    Orvantis::NotifyLevelStart(1);
    EXPECT_TRUE(ProductSent().empty());

    FakePrivacyView::Latest->accept();
    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 120));
    // The whole list is compared, so a changed order fails just as a missing or doubled service
    // does.
    EXPECT_EQ(OrvantisInfo("Initialize "), (std::vector<std::string>{"Initialize SimProductAnalytics", "Initialize SimAttribution",
                                                                      "Initialize Brisemetrics", "Initialize SimGameEvents",
                                                                      "Initialize SimSocial"}));
    auto& m = Orvantis::AnalyticsManager();
    EXPECT_EQ(m.AvailableServices().size(), 5u);
    EXPECT_FALSE(m.AnyFailed());
    EXPECT_NE(m.GetService<ProductAnalyticsService>(), nullptr);
    EXPECT_NE(m.GetService<SocialAnalyticsService>(), nullptr);
    ASSERT_NE(ProductAnalyticsSdk::Instance(), nullptr);
    // The SDK object hangs under the facade and so shares its lifetime across scene loads.
    EXPECT_EQ(ProductAnalyticsSdk::Instance()->transform()->parent(), Orvantis::Instance()->transform());

    // The maker-side client's start, as the Android plug-in sees it.
    std::vector<std::string> calls;
    for (auto& c : MakerAnalyticsPlugin::Calls()) {
        // No instance name means the call came from the default client, not from a named one.
        EXPECT_FALSE(c.instance.has_value()) << c.method;
        std::string line = c.method;
        for (auto& a : c.args) line += " " + a;
        calls.push_back(line);
    }
    // Fatal, because the next check steps seven places past begin(). Only the first seven calls
    // are compared, since events may follow them.
    ASSERT_GE(calls.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 7),
              (std::vector<std::string>{"setLibraryName brisemetrics-ridgeline-engine", "setLibraryVersion 1.7.3",
                                        "setServer EU1", "setDebug true", "disableCoppaControl",
                                        std::string("init activity brise-key-9911 ") + DeviceId,
                                        "enableForegroundTracking application"}));
    // The trace says whether the key and app id were set and leaves out their values. Ad revenue
    // is started last, after the SDK itself.
    EXPECT_EQ(AttributionSdk::Trace(), (std::vector<std::string>{"SetIsDebug true", "Init key=set app=set", "Start", "StartAdRevenue"}));
    EXPECT_EQ(GameEventsSdk::Trace(), (std::vector<std::string>{"SetEnabledInfoLog true", "Initialize", "SubscribeImpressions SimMediation"}));
    // Both tracking switches and ActivateApp come after OnInitComplete, so they must wait for the
    // SDK's answer and cannot be sent right behind Init.
    const auto social = SocialSdk::Trace();
    EXPECT_EQ(social, (std::vector<std::string>{"Init", "OnInitComplete", "SetAdvertiserTrackingEnabled true",
                                                "SetAdvertiserIdCollectionEnabled true", "ActivateApp"}));

    // The mediation's start reached the back ends that take ad events.
    EXPECT_NE(std::find(ProductSent().begin(), ProductSent().end(), "med_sdk_init_success"), ProductSent().end());
    // Keys and the device id never reach the log in the clear.
    for (const char* secret : {"product-key-7731", "attribution-key-5520", "brise-key-9911", DeviceId})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_F(OutsideServices, LevelNoticesReachEveryServiceWithTheirNames) {
    Start();
    Orvantis::NotifyLevelStart(5);
    // Completed with true becomes game_complete_level, with false game_fail_level. The differing
    // level numbers 5 and 6 keep the two apart in the records.
    Orvantis::NotifyLevelCompleted(5, true);
    Orvantis::NotifyLevelCompleted(6, false);
    std::vector<std::string> product;
    // The prefix leaves out events the start-up sends by itself, such as med_sdk_init_success.
    for (auto& e : ProductAnalyticsSdk::Sent())
        if (e.name.rfind("game_", 0) == 0) product.push_back(e.name + " " + e.parameters.dump());
    EXPECT_EQ(product, (std::vector<std::string>{R"(game_start_level {"level_number":5})", R"(game_complete_level {"level_number":5})",
                                                 R"(game_fail_level {"level_number":6})"}));
    std::vector<std::string> brise;
    for (auto& e : PluginEvents())
        if (e.rfind("game_", 0) == 0) brise.push_back(e);
    EXPECT_EQ(brise, (std::vector<std::string>{R"(game_start_level {"level_number":5})", R"(game_complete_level {"level_number":5})",
                                               R"(game_fail_level {"level_number":6})"}));
    std::vector<std::string> attribution;
    for (auto& e : AttributionSdk::Events()) attribution.push_back(e.name);
    // Attribution hears of won levels alone, with the number joined to the name: the start of
    // level 5 and the loss of level 6 leave no entry.
    EXPECT_EQ(attribution, (std::vector<std::string>{"af_level_achieved5"}));
    EXPECT_TRUE(log.Contains("Send Event to Brisemetrics: game_complete_level with parameters: [level_number, 5]"));
    EXPECT_TRUE(log.Contains("Send Event to SimProductAnalytics: game_fail_level with parameters: [level_number, 6]"));
    EXPECT_TRUE(log.Contains("Send Event to SimAttribution: af_level_achieved5"));
}

TEST_F(OutsideServices, AdEventsReachTheBackEndsAndMilestonesFollowTheCounts) {
    // Both counts begin one short of a milestone: the next rewarded video makes 4 + 1 = 5, the
    // next interstitial 14 + 1 = 15. Stored before Start(), they stand for earlier sessions.
    PreferenceStore::SetInt("Orvantis.RewardedVideoCount", 4);
    PreferenceStore::SetInt("Orvantis.InterstitialVideoCount", 14);
    Start();
    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsAdAvailable(AdType::RewardedVideo, "shop"); }, 300));
    // The outcome is queued before the show call, which then uses it; Watch plays the video
    // through to its end.
    AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Watch);
    Orvantis::ShowRewardVideo("shop");
    // Waits for the milestone and also for the video to be gone, because ad_reward_close, checked
    // below, belongs to the end of the show.
    ASSERT_TRUE(Engine::RunUntil([] { return AttributionSdk::Events().size() >= 1 && !Orvantis::IsVideoAdsShowing(); }, 900));
    EXPECT_EQ(AttributionSdk::Events().at(0).name, "af_ad_reward5");
    EXPECT_TRUE(AttributionSdk::Events().at(0).values.empty());
    for (const char* name : {"ad_reward_request", "ad_reward_response", "ad_reward_try_show", "ad_reward_show", "ad_reward_full",
                             "ad_reward_close"}) {
        const auto sent = ProductSent();
        EXPECT_NE(std::find(sent.begin(), sent.end(), name), sent.end()) << name;
        const auto brise = PluginEvents();
        // The space after the name makes it match as a whole, so a longer event name with the same
        // beginning does not count.
        EXPECT_TRUE(std::any_of(brise.begin(), brise.end(), [&](const std::string& e) { return e.rfind(std::string(name) + " ", 0) == 0; }))
            << name;
    }
    // The impression's revenue reaches the attribution connector as the main mediation's.
    ASSERT_TRUE(Engine::RunUntil([] { return !AttributionSdk::Revenues().empty(); }, 60));
    const auto revenue = AttributionSdk::Revenues().at(0);
    EXPECT_EQ(revenue.network, "SimNetwork");
    EXPECT_EQ(revenue.mediation, AttributionSdk::MediationNetwork::Main);
    EXPECT_EQ(revenue.currency, "USD");

    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsAdAvailable(AdType::Interstitial, "menu"); }, 300));
    AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Watch);
    Orvantis::ShowInterstitialVideo("menu");
    ASSERT_TRUE(Engine::RunUntil([] { return AttributionSdk::Events().size() >= 2; }, 900));
    // Entry 1, because the record still holds the rewarded milestone at 0.
    EXPECT_EQ(AttributionSdk::Events().at(1).name, "af_ad_interstitial15");
    // The raised counts are written back to the store, so the milestones carry on from there in
    // the next run.
    EXPECT_EQ(PreferenceStore::GetInt("Orvantis.RewardedVideoCount"), 5);
    EXPECT_EQ(PreferenceStore::GetInt("Orvantis.InterstitialVideoCount"), 15);
}

TEST_F(OutsideServices, FailedStartsAreReportedAndStartUpGoesOn) {
    // Two services lack the template their object is made from, and the third has an SDK that
    // answers with a failure: both ways of failing are covered in one start.
    ProductAnalyticsSdk::SetTemplateShipped(false);
    GameEventsSdk::SetTemplateShipped(false);
    SocialSdk::SetInitOutcome(SocialSdk::InitOutcome::Fail);
    std::vector<InitializationStatus> overall;
    // Added before Start(), since the result is announced during start-up.
    Orvantis::AnalyticsManager().OnInitialized.AddListener([&](InitializationStatus s) { overall.push_back(s); });
    Start();
    // One overall result is announced, and it is Failed although two of the five services did
    // start.
    EXPECT_EQ(overall, (std::vector<InitializationStatus>{InitializationStatus::Failed}));
    EXPECT_TRUE(log.Contains(::LogLevel::Error, "SimProductAnalytics object does not exist"));
    EXPECT_TRUE(log.Contains(::LogLevel::Error, "SimGameEvents object does not exist"));
    EXPECT_TRUE(log.Contains(::LogLevel::Error, "SimSocial SDK is not initialized"));
    for (const char* s : {"ProductAnalyticsService", "GameEventsAnalyticsService", "SocialAnalyticsService"})
        EXPECT_TRUE(log.Contains(::LogLevel::Error, std::string("Service ") + s + " initialized with status Failed")) << s;
    EXPECT_EQ(Orvantis::AnalyticsManager().AvailableServices().size(), 2u);
    // Asking for a service that failed gives null and also logs the error checked on the following
    // line.
    EXPECT_EQ(Orvantis::AnalyticsManager().GetService<ProductAnalyticsService>(), nullptr);
    EXPECT_TRUE(log.Contains(::LogLevel::Error, "Service with type OrvantisSDK::ProductAnalyticsService is empty"));
    // Level notices still reach the services that did start.
    Orvantis::NotifyLevelCompleted(5, true);
    // The one event is the level achievement at attribution, which started normally.
    EXPECT_EQ(AttributionSdk::Events().size(), 1u);
    EXPECT_TRUE(ProductAnalyticsSdk::Sent().empty());
}

TEST_F(OutsideServices, AServiceThatNeverAnswersHoldsTheGateOnlyForTheBound) {
    SocialSdk::SetInitOutcome(SocialSdk::InitOutcome::Never);
    // Turns the bound from seconds into frames at 60 a second and adds 60 to spare; a bound of 10
    // seconds would give 660 frames.
    Start(static_cast<int>(Orvantis::ServiceStartTimeoutSeconds * 60) + 60);
    EXPECT_TRUE(log.Contains(::LogLevel::Warning, "Analytics services did not report"));
    // The facade counts as started once the bound has passed, while the manager still reports that
    // not all its services answered.
    EXPECT_FALSE(Orvantis::AnalyticsManager().IsInitialized());
    // The services that answered work all the same.
    Orvantis::NotifyLevelStart(2);
    EXPECT_FALSE(ProductAnalyticsSdk::Sent().empty());
}

TEST_F(OutsideServices, ASocialAnswerFromTheSdkThreadIsReportedOnTheMainThread) {
    SocialSdk::SetCallbackOnWorkerThread(true);
    const auto main = std::this_thread::get_id();
    // One entry per announcement: the expected list with a single true checks both that it came
    // once and that it came on the main thread.
    std::vector<bool> onMain;
    Orvantis::AnalyticsManager().OnInitialized.AddListener([&](InitializationStatus) { onMain.push_back(std::this_thread::get_id() == main); });
    PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
    CreateFacade();
    // Headless frames are far quicker than a thread start: give the SDK's thread real time.
    ASSERT_TRUE(Engine::RunUntil([] {
        // With 2000 frames of at least 2 ms each, the SDK's thread has no less than 4 seconds to
        // answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Orvantis::IsInitialized();
    }, 2000));
    EXPECT_EQ(onMain, (std::vector<bool>{true}));
    EXPECT_EQ(Orvantis::AnalyticsManager().AvailableServices().size(), 5u);
}

TEST_F(ServicesFixture, AttributionEventsAsTextAndRevenueMapping) {
    AnalyticsGameService game;
    AnalyticsAdsService ads;
    // The service is built directly on its own ads and game objects, so what the test sends
    // through them is all it can receive.
    AttributionAnalyticsService service(AttributionSettings{}, &ads, &game, nullptr);
    service.Initialize(false);
    service.SendEvent("", EventProperties::object());
    // Of the four sends two are dropped, the empty name and the one of spaces; the check below
    // therefore expects two events.
    service.SendEvent("  ", EventProperties::object());
    service.SendEvent("plain", EventProperties());
    service.SendEvent("mixed", EventProperties{{"n", 3}, {"b", true}, {"s", "x"}});
    ASSERT_EQ(AttributionSdk::Events().size(), 2u);
    EXPECT_TRUE(AttributionSdk::Events()[0].values.empty());
    // Values are turned into text: 3 becomes "3" and true becomes "True", with a capital letter.
    EXPECT_EQ(AttributionSdk::Events()[1].values,
              (AttributionSdk::TextDictionary{{"n", "3"}, {"b", "True"}, {"s", "x"}}));

    LogCapture log;
    // Two known mediations, the editor and an unknown name. The last two both map to Custom, but
    // only the unknown one is logged as an error.
    for (const char* mediation : {"SimMediation", "SimSecondaryMediation", "Editor", "Other\nNet"}) {
        auto r = std::make_shared<AbstractAdActionParams>(mediation, AdType::Interstitial, AdActionResultType::Success);
        r->SetAdNetworkName("Net");
        r->SetRevenue(0.5);
        // Sent through the ads object and not to the service, so this also checks that the service
        // listens there.
        ads.SendAdImpressionReceived(r);
    }
    const auto revenues = AttributionSdk::Revenues();
    ASSERT_EQ(revenues.size(), 4u);
    EXPECT_EQ(revenues[0].mediation, AttributionSdk::MediationNetwork::Main);
    EXPECT_EQ(revenues[1].mediation, AttributionSdk::MediationNetwork::Secondary);
    EXPECT_EQ(revenues[2].mediation, AttributionSdk::MediationNetwork::Custom);
    EXPECT_EQ(revenues[3].mediation, AttributionSdk::MediationNetwork::Custom);
    EXPECT_EQ(revenues[0].revenue, 0.5);
    EXPECT_EQ(log.Count(::LogLevel::Error), 1);
    // The line break in the name is logged as a backslash and an n, which keeps the entry on one
    // line.
    EXPECT_TRUE(log.Contains(::LogLevel::Error, "Not supported mediation: Other\\nNet."));

    // Milestones at the fifth and tenth rewarded video only.
    std::vector<std::string> names;
    // Eleven videos run one past the second milestone. Only the 5th and 10th add an event, behind
    // the two sent by hand earlier.
    for (int i = 0; i < 11; ++i)
        ads.SendAdFullyWatched(std::make_shared<AbstractAdActionParams>("SimMediation", AdType::RewardedVideo, AdActionResultType::Success));
    for (auto& e : AttributionSdk::Events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"plain", "mixed", "af_ad_reward5", "af_ad_reward10"}));
    // Banners have no milestone: the service warns about the type instead of counting it.
    ads.SendAdFullyWatched(std::make_shared<AbstractAdActionParams>("SimMediation", AdType::Banner, AdActionResultType::Success));
    EXPECT_TRUE(log.Contains(::LogLevel::Warning, "AttributionAnalyticsAds: Not supported AdType (Banner)"));
}

TEST_F(ServicesFixture, BrisemetricsClientInstancesJsonAndTheAndroidSwitch) {
    // An empty name and no name both lead to the same client.
    EXPECT_EQ(Brisemetrics::GetInstance(""), Brisemetrics::GetInstance(std::nullopt));
    EXPECT_NE(Brisemetrics::GetInstance("second"), Brisemetrics::Instance());
    // Off Android nothing reaches the plug-in.
    Brisemetrics::Instance()->SendEvent("quiet", nullptr);
    EXPECT_TRUE(MakerAnalyticsPlugin::Calls().empty());

    MakerAnalyticsPlugin::SetAndroid(true);
    // Created after the switch, so its library calls reach the plug-in. Two of those plus the four
    // calls below make the six expected.
    Brisemetrics* named = Brisemetrics::GetInstance("named");
    named->SendEvent("e", nullptr);
    // Covers a quote that needs escaping, a fraction, a boolean and a null. The JSON must keep the
    // order in which they are written here. The event before it, sent without properties, arrives
    // as {}.
    EventProperties p{{"s", "a\"b"}, {"n", 1.5}, {"t", true}, {"z", nullptr}};
    named->SendEvent("f", &p);
    // 2 to the power of 40 is 1099511627776, too large for 32 bits, so a narrowed value would show
    // in the text the plug-in receives.
    named->SetMinTimeBetweenSessionsMillis(int64_t(1) << 40);
    named->SetPrivacyRestrictionCoppa(true);
    const auto calls = MakerAnalyticsPlugin::Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].method, "setLibraryName");
    EXPECT_EQ(calls[0].instance, std::optional<std::string>("named"));
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"e", "{}"}));
    EXPECT_EQ(calls[3].args, (std::vector<std::string>{"f", R"({"s":"a\"b","n":1.5,"t":true,"z":null})"}));
    EXPECT_EQ(calls[4].args, (std::vector<std::string>{"1099511627776"}));
    // True selects enableCoppaControl; the start-up test above sees the opposite call,
    // disableCoppaControl.
    EXPECT_EQ(calls[5].method, "enableCoppaControl");
}
