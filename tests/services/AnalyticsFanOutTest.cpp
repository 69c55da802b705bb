/*
 * Checks that one notice to an analytics service reaches the adapters attached to it, which turn
 * it into their own event names and properties and hand it to a recording back end. Level notices
 * go through AnalyticsGameService, whose stored last level decides whether a milestone is new. Ad
 * notices go through AnalyticsAdsService, whose counting adapters add sequence and retry numbers;
 * they also hold the game service, and a level notice there reopens their throttled need events.
 * Later tests run simulated shows through the facade across a restart and load data assets by type
 * name.
 */
#include "ServicesTestSupport.h"
#include "support/TempFolder.h"
#include "services/AnalyticsManager.h"
#include "services/SingletonDataAsset.h"
#include "services/analytics/AbstractAnalyticsAdsWithCounters.h"
#include "services/analytics/AttributionAnalyticsGame.h"
#include "services/analytics/BrisemetricsGame.h"
#include "services/analytics/ProductAnalyticsGame.h"
#include "services/consent/PrivacyPolicyConstants.h"

using namespace OrvantisSDK;

namespace {
class LevelFanOut : public ServicesFixture {
protected:
    AnalyticsGameService game;
    RecordingBackEnd brise, product, attribution;
    // Counts notices, not deliveries: one call on the game service adds one, however many adapters
    // pass it on.
    int anyEvents = 0;
    void SetUp() override {
        ServicesFixture::SetUp();
        game.AddAnalyticsGame(std::make_shared<BrisemetricsGame>(&game, &brise));
        game.AddAnalyticsGame(std::make_shared<ProductAnalyticsGame>(&game, &product));
        game.AddAnalyticsGame(std::make_shared<AttributionAnalyticsGame>(&game, &attribution));
        game.OnAnyEventSent.AddListener([this] { ++anyEvents; });
    }
    // Empties the recorders only; the stored level and anyEvents run on through the test.
    void ClearAll() {
        brise.Clear();
        product.Clear();
        attribution.Clear();
    }
};
}  // namespace

TEST_F(LevelFanOut, MilestonesOnceForAttributionEveryLevelForTheOthers) {
    EXPECT_EQ(game.LastNotifiedLevelCompleteValue(), 0);  // fresh install
    PreferenceStore::SetInt(AnalyticsGameService::CurrentNotifiedLevelCompletePrefsKey, 4);
    AnalyticsGameService fresh;  // reads the store once per run
    EXPECT_EQ(fresh.LastNotifiedLevelCompleteValue(), 4);

    // This service read the store before the 4 was written, so its value is set directly. Level 5
    // then passes as new, since 5 > 4.
    game.LastNotifiedLevelCompleteValue(4);
    game.NotifyLevelStart(5, nullptr);
    EXPECT_EQ(brise.Names(), (std::vector<std::string>{"game_start_level"}));
    EXPECT_EQ(product.Last("game_start_level")->properties, (EventProperties{{"level_number", 5}}));
    EXPECT_TRUE(attribution.sent.empty());  // starts never reach attribution

    game.NotifyLevelCompleted(5, true, nullptr);
    EXPECT_EQ(attribution.Names(), (std::vector<std::string>{"af_level_achieved5"}));
    EXPECT_EQ(attribution.sent[0].properties, EventProperties::object());
    EXPECT_EQ(PreferenceStore::GetInt(AnalyticsGameService::CurrentNotifiedLevelCompletePrefsKey), 5);
    ClearAll();
    // The stored level is now 5, so the repeat is not new and attribution stays silent, while the
    // other two report the level again.
    game.NotifyLevelCompleted(5, true, nullptr);
    EXPECT_TRUE(attribution.sent.empty());
    EXPECT_EQ(brise.Names(), (std::vector<std::string>{"game_complete_level"}));
    EXPECT_EQ(product.Names(), (std::vector<std::string>{"game_complete_level"}));

    // A lost level: the fail event for the two, nothing for attribution, the stored level unchanged.
    ClearAll();
    game.NotifyLevelCompleted(10, false, nullptr);
    EXPECT_EQ(brise.sent.at(0).name, "game_fail_level");
    EXPECT_EQ(brise.sent.at(0).properties, (EventProperties{{"level_number", 10}}));
    EXPECT_EQ(product.sent.at(0).name, "game_fail_level");
    EXPECT_TRUE(attribution.sent.empty());
    // Losing level 10 leaves 5 stored, which keeps milestone 10 open for the win further down.
    EXPECT_EQ(game.LastNotifiedLevelCompleteValue(), 5);

    // Only multiples of five up to twenty are milestones. Level 25 is not one, yet it is stored, so 20
    // after it is not new; a replayed lower level lowers the stored one and lets 20 through.
    ClearAll();
    // Traced from a stored 5: 7 is stored but is no milestone, 10 > 7 is sent, 25 is stored
    // unsent, and 20 < 25 is held back.
    for (int level : {7, 10, 25, 20}) game.NotifyLevelCompleted(level, true, nullptr);
    EXPECT_EQ(attribution.Names(), (std::vector<std::string>{"af_level_achieved10"}));
    game.NotifyLevelCompleted(15, true, nullptr);
    EXPECT_EQ(game.LastNotifiedLevelCompleteValue(), 15);
    game.NotifyLevelCompleted(20, true, nullptr);
    EXPECT_EQ(attribution.Count("af_level_achieved20"), 1);
    // Ten notices were given: one start and two wins of level 5, one loss of 10, four in the loop,
    // then 15 and 20. Each counts once, although several adapters may send it.
    EXPECT_EQ(anyEvents, 10);
}

TEST_F(LevelFanOut, LegacySwitchAndCallerData) {
    game.Initialize(true);
    game.NotifyLevelCompleted(5, true, nullptr);
    game.NotifyLevelCompleted(5, true, nullptr);
    EXPECT_EQ(attribution.Count("af_level_achieved5"), 2);  // the legacy system ignores the stored level

    LogCapture log;
    EventProperties data{{"level_number", 99}, {"mode", "hard"}};
    // The caller's level_number 99 clashes with the real level 3. The adapter's own value wins,
    // both adapters log the clash as an error, and the other key, mode, goes through.
    game.NotifyLevelStart(3, &data);
    EXPECT_EQ(brise.Last("game_start_level")->properties, (EventProperties{{"level_number", 3}, {"mode", "hard"}}));
    EXPECT_TRUE(log.Contains(::LogLevel::Error, "BrisemetricsGame already contain key level_number"));
    EXPECT_TRUE(log.Contains(::LogLevel::Error, "ProductAnalyticsGame already contain key level_number"));
    // Attribution adds no level_number of its own, so nothing clashes: its properties say 99
    // although the event name says 10.
    game.NotifyLevelCompleted(10, true, &data);
    EXPECT_EQ(attribution.Last("af_level_achieved10")->properties, data);  // attribution takes the data as given
}

namespace {
// Builds an ad report with placement and network always filled in. The adapter chooses which of
// them an event carries, so expected properties that lack them check that they are left out.
AdActionParamsPtr Record(AdType type, AdActionResultType result = AdActionResultType::Success, std::string placement = "shop") {
    auto r = std::make_shared<AbstractAdActionParams>("SimMediation", type, result);
    r->SetPlacement(placement);
    r->SetAdNetworkName("SimNetwork");
    return r;
}
}  // namespace

TEST_F(ServicesFixture, CountingAdaptersNumberRetryAndBannerVisibility) {
    AnalyticsGameService game;
    AnalyticsAdsService ads;
    RecordingBackEnd back;
    for (AdType t : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo})
        ads.AddAnalyticsAds(std::make_shared<AbstractAnalyticsAdsWithCounters>(&game, &back, t), t);

    ads.SendAdRequested(Record(AdType::RewardedVideo));
    auto failed = Record(AdType::RewardedVideo, AdActionResultType::Error);
    failed->SetError(204, "No fill");
    ads.SendAdLoadFailed(failed);
    ads.SendAdLoaded(Record(AdType::RewardedVideo));
    ads.SendAdTryShow(Record(AdType::RewardedVideo));
    ads.SendAdShow(Record(AdType::RewardedVideo));
    ads.SendAdFullyWatched(Record(AdType::RewardedVideo));
    ads.SendAdClosed(Record(AdType::RewardedVideo));
    ads.SendAdRequested(Record(AdType::RewardedVideo));
    EXPECT_EQ(back.Names(), (std::vector<std::string>{"ad_reward_request", "ad_reward_response_error", "ad_reward_response",
                                                       "ad_reward_try_show", "ad_reward_show", "ad_reward_full",
                                                       "ad_reward_close", "ad_reward_request"}));
    EXPECT_EQ(back.sent[0].properties, (EventProperties{{"med", "SimMediation"}, {"num", 1}, {"retry", 0}}));
    EXPECT_EQ(back.sent[1].properties, (EventProperties{{"med", "SimMediation"}, {"num", 1}, {"retry", 0}, {"errcode", 204},
                                                        {"errtext", "No fill"}}));
    // A failure counts only for what follows it: the error event itself still reports retry 0, and
    // the response after it retry 1.
    EXPECT_EQ(back.sent[2].properties,
              (EventProperties{{"med", "SimMediation"}, {"num", 1}, {"retry", 1}, {"ad_network", "SimNetwork"}}));
    EXPECT_EQ(back.sent[4].properties, (EventProperties{{"med", "SimMediation"}, {"num", 1}, {"placement", "shop"}}));
    // After the close, the next request starts a new cycle: num goes from 1 to 2 and retry falls
    // back to 0.
    EXPECT_EQ(back.sent[7].properties, (EventProperties{{"med", "SimMediation"}, {"num", 2}, {"retry", 0}}));

    back.Clear();
    auto shown = Record(AdType::Interstitial, AdActionResultType::Error);
    shown->SetError(-23, "not ready");
    // Interstitials have an adapter, and so counters, of their own: num is 1 here although
    // rewarded videos have reached 2.
    ads.SendAdShowFailed(shown);
    auto impression = Record(AdType::Interstitial);
    impression->SetImpressionParameter("revenue", 0.01);
    ads.SendAdImpressionReceived(impression);
    EXPECT_EQ(back.sent.at(0).name, "ad_inter_show_error");
    EXPECT_EQ(back.sent[0].properties, (EventProperties{{"med", "SimMediation"}, {"num", 1}, {"placement", "shop"},
                                                        {"errcode", -23}, {"errtext", "not ready"}}));
    EXPECT_EQ(back.sent.at(1).name, "ad_inter_ilrd");
    EXPECT_EQ(back.sent[1].properties, (EventProperties{{"med", "SimMediation"}, {"num", 1}, {"revenue", 0.01}}));

    back.Clear();
    ads.SendAdRequested(Record(AdType::Banner));
    ads.SendAdLoaded(Record(AdType::Banner));
    // Showing and closing a banner give the same event name; only visible, on or off, tells them
    // apart.
    ads.SendAdShow(Record(AdType::Banner));
    ads.SendAdClosed(Record(AdType::Banner));
    ads.SendAdNeeded(Record(AdType::Banner));  // banners have no need or full-watch events
    ads.SendAdFullyWatched(Record(AdType::Banner));
    ads.SendAdClicked(Record(AdType::Banner));
    EXPECT_EQ(back.Names(), (std::vector<std::string>{"ad_banner_request", "ad_banner_response", "ad_banner_visible",
                                                       "ad_banner_visible", "ad_banner_click"}));
    EXPECT_EQ(back.sent[0].properties, (EventProperties{{"med", "SimMediation"}}));
    EXPECT_EQ(back.sent[2].properties, (EventProperties{{"med", "SimMediation"}, {"visible", "on"}, {"placement", "shop"}}));
    EXPECT_EQ(back.sent[3].properties, (EventProperties{{"med", "SimMediation"}, {"visible", "off"}, {"placement", "shop"}}));
    // The banner request carried no num, but the click does, and it stands at 2 after one show and
    // close.
    EXPECT_EQ(back.sent[4].properties, (EventProperties{{"med", "SimMediation"}, {"num", 2}, {"placement", "shop"}}));

    // Mediation start-up reports.
    back.Clear();
    ads.AddAnalyticsAdMediations(std::make_shared<AbstractAnalyticsAdMediations>(&back));
    ads.SendMediationInit("SimMediation", "1.0");
    ads.SendMediationInitSuccess("SimMediation");
    ads.SendMediationInitFail("SimMediation");
    EXPECT_EQ(back.Names(), (std::vector<std::string>{"med_sdk_init", "med_sdk_init_success", "med_sdk_init_error"}));
    EXPECT_EQ(back.sent[0].properties, (EventProperties{{"med", "SimMediation"}, {"ver", "1.0"}}));

    // Full views are not kept for banners, so the call is refused with an exception instead of
    // answering zero.
    EXPECT_THROW(ads.GetFullViewsCount(AdType::Banner), std::invalid_argument);
}

TEST_F(ServicesFixture, NeedEventThrottledPerPlacementAndFreedByLevelNotices) {
    AnalyticsGameService game;
    AnalyticsAdsService ads;
    RecordingBackEnd back;
    ads.AddAnalyticsAds(std::make_shared<AbstractAnalyticsAdsWithCounters>(&game, &back, AdType::RewardedVideo), AdType::RewardedVideo);
    ads.AddAnalyticsAds(std::make_shared<AbstractAnalyticsAdsWithCounters>(&game, &back, AdType::Interstitial), AdType::Interstitial);
    // The reward button asks every frame.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        // The 3600 frames make one minute. The rewarded gap is 60 s, so only the first notice gets
        // through; the interstitial gap of 15 s lets four through, at about 0, 15, 30 and 45 s.
        ads.SendAdNeeded(Record(AdType::RewardedVideo, AdActionResultType::NotAvailable));
        ads.SendAdNeeded(Record(AdType::Interstitial));
        Engine::Step();
    }
    EXPECT_EQ(back.Count("ad_reward_needed"), 1);
    EXPECT_EQ(back.Count("ad_inter_needed"), 4);  // every 15 s
    // ad_in_cache follows the result in the record: NotAvailable gives false, and Success gives
    // true in the last check. num is 1 even though no ad has been requested yet.
    EXPECT_EQ(back.Last("ad_reward_needed")->properties,
              (EventProperties{{"med", "SimMediation"}, {"num", 1}, {"ad_in_cache", false}, {"placement", "shop"}}));
    ads.SendAdNeeded(Record(AdType::RewardedVideo, AdActionResultType::Success, "other"));
    EXPECT_EQ(back.Count("ad_reward_needed"), 2);  // another placement has its own gap
    // 90 frames add 1.5 s to the minute already run, which takes the first placement past its 60 s
    // gap.
    Engine::RunFrames(90);
    ads.SendAdNeeded(Record(AdType::RewardedVideo));
    EXPECT_EQ(back.Count("ad_reward_needed"), 3);  // just past 60 s
    // The last need event went out with no frame run since, so only the level notice can have
    // reopened the gap.
    game.NotifyLevelStart(1, nullptr);
    ads.SendAdNeeded(Record(AdType::RewardedVideo));
    EXPECT_EQ(back.Count("ad_reward_needed"), 4);
    EXPECT_EQ(back.Last("ad_reward_needed")->properties["ad_in_cache"], true);
}

namespace {
// Full-screen ads watched through the simulated mediation, seen by a counting adapter on the manager.
class AdCounters : public ServicesFixture {
protected:
    RecordingBackEnd back;
    // The adapters join the manager's own ad service after start-up, so they see the facade's
    // shows and not hand-made records.
    void StartServices() {
        PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
        CreateFacade();
        ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 120));
        auto& m = Orvantis::AnalyticsManager();
        for (AdType t : {AdType::Interstitial, AdType::RewardedVideo})
            m.AnalyticsAdsService()->AddAnalyticsAds(
                std::make_shared<AbstractAnalyticsAdsWithCounters>(m.AnalyticsGameService(), &back, t), t);
    }
    void Watch(AdType type) {
        ASSERT_TRUE(Engine::RunUntil([type] { return Orvantis::IsAdAvailable(type, "p"); }, 300));
        AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Watch);
        // The closes so far are noted before the show, and the wait ends at one more. Otherwise a
        // second Watch of the same type would be satisfied by the first one's close.
        const int closes = back.Count(type == AdType::RewardedVideo ? "ad_reward_close" : "ad_inter_close");
        if (type == AdType::RewardedVideo)
            Orvantis::ShowRewardVideo("p");
        else
            Orvantis::ShowInterstitialVideo("p");
        ASSERT_TRUE(Engine::RunUntil([&] {
            return back.Count(type == AdType::RewardedVideo ? "ad_reward_close" : "ad_inter_close") > closes;
        }, 900));
    }
};
}  // namespace

TEST_F(AdCounters, FullViewsAreCountedAndKeptAcrossRestarts) {
    TempFolder dir;
    // The file store is opened before the services start, so the counts land in the file and can
    // be read back after the restart.
    ASSERT_TRUE(PreferenceStore::Open(dir / "prefs.sqlite3"));
    StartServices();
    Watch(AdType::RewardedVideo);
    Watch(AdType::Interstitial);  // a closed interstitial counts as fully watched
    auto* ads = Orvantis::AnalyticsManager().AnalyticsAdsService();
    EXPECT_EQ(ads->GetFullViewsCount(AdType::RewardedVideo), 1);
    EXPECT_EQ(ads->GetFullViewsCount(AdType::Interstitial), 1);
    EXPECT_EQ(back.Count("ad_reward_full"), 1);
    EXPECT_EQ(back.Count("ad_reward_show"), 1);
    EXPECT_EQ(back.Count("ad_inter_show"), 1);
    EXPECT_EQ(back.Last("ad_reward_close")->properties["num"], 1);

    // The next run reads the counts where the last one left them.
    Engine::Shutdown();
    // Closing the store and opening the same file again makes sure the counts checked below come
    // from disk and not from memory.
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(dir / "prefs.sqlite3"));
    Engine::Init({});
    back.Clear();
    EXPECT_EQ(PreferenceStore::GetInt(AnalyticsAdsService::RewardedVideoCountKey), 1);
    EXPECT_EQ(PreferenceStore::GetInt(AnalyticsAdsService::InterstitialVideoCountKey), 1);
    StartServices();
    Watch(AdType::RewardedVideo);
    EXPECT_EQ(Orvantis::AnalyticsManager().AnalyticsAdsService()->GetFullViewsCount(AdType::RewardedVideo), 2);
    EXPECT_EQ(back.Last("ad_reward_close")->properties["num"], 1);  // the sequence number is per run
    // Moves the store off the file and leaves a running engine behind before dir goes out of
    // scope.
    Engine::Shutdown();
    PreferenceStore::Close();
    PreferenceStore::OpenInMemory();
    Engine::Init({});
}

namespace {
class TuningAsset final : public DataAsset {
public:
    // The default of 3 differs from the 9 in the resource, so the test can tell a loaded value
    // from a default one.
    int Strength = 3;
    void Read(const Json& j) override { JsonRead::Field(j, "Strength", Strength); }
};
REGISTER_DATA_ASSET(TuningAsset);
class AbsentAsset final : public DataAsset {};
}  // namespace

TEST_F(ServicesFixture, SingletonDataAssetLoadsByTypeNameOrFallsBackToDefaults) {
    EXPECT_EQ(SingletonDataAsset<TuningAsset>::FileName(), "TuningAsset");
    // The resource has to be in place under the bare type name before the first Instance call,
    // since later calls return the same object.
    Resources::AddInMemory("TuningAsset", R"({"$type": "TuningAsset", "Strength": 9})");
    EXPECT_TRUE(SingletonDataAsset<TuningAsset>::DoesInstanceExist());
    EXPECT_EQ(SingletonDataAsset<TuningAsset>::Instance()->Strength, 9);
    EXPECT_EQ(SingletonDataAsset<TuningAsset>::Instance(), SingletonDataAsset<TuningAsset>::Instance());

    LogCapture log;
    // Asking whether an instance exists makes none. The first Instance call builds the default
    // object, logs the warning and keeps the object, so the same question then answers true and a
    // later call returns the same pointer.
    EXPECT_FALSE(SingletonDataAsset<AbsentAsset>::DoesInstanceExist());
    AbsentAsset* fallback = SingletonDataAsset<AbsentAsset>::Instance();
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(log.Contains(::LogLevel::Warning, "No instance of AbsentAsset found, using default values"));
    EXPECT_TRUE(SingletonDataAsset<AbsentAsset>::DoesInstanceExist());
    EXPECT_EQ(SingletonDataAsset<AbsentAsset>::Instance(), fallback);
}
