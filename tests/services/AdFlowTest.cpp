/*
 * Runs rewarded videos and banners through a simulated ads SDK and checks what the game hears back
 * from the facade, the advertising manager and the log. A test scripts the outcome it needs, asks
 * for the ad and then steps the engine, since show events arrive on later frames. The fixture
 * turns facade events into strings, so one comparison covers both which events came and in what
 * order. Limits are in frames, 60 to the second.
 */
#include "ServicesTestSupport.h"
#include "platform/core/Time.h"
#include "services/ads/AdvertisingManager.h"
#include "services/ads/MediationAdvertisingService.h"
#include "services/ads/MediationRewardedVideoModule.h"
#include "services/consent/PrivacyPolicyConstants.h"

using namespace OrvantisSDK;

namespace {
class AdFlow : public ServicesFixture {
protected:
    std::vector<std::string> events;
    void StartServices() {
        // The key is stored before the facade exists, so start-up finds it set. The last wait
        // makes sure a rewarded video is loaded before a test tries to show one.
        PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
        CreateFacade();
        ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 120));
        Orvantis::OnRewardedVideoAdRewarded().AddListener([this] { events.push_back("Rewarded"); });
        Orvantis::OnAdClosed().AddListener([this](AdType t) { events.push_back("Closed " + ToString(t)); });
        Orvantis::OnAdShowFailed().AddListener([this](AdType t) { events.push_back("ShowFailed " + ToString(t)); });
        Orvantis::OnAdOpened().AddListener([this](AdType t) { events.push_back("Opened " + ToString(t)); });
        ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsAdAvailable(AdType::RewardedVideo, "p"); }, 120));
    }
};
}  // namespace

TEST_F(AdFlow, RewardedVideoWatchedToTheEndRewardsBeforeTheClose) {
    StartServices();
    EXPECT_EQ(Orvantis::RewardPlacement(), "Unknown");
    AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Watch);
    Orvantis::ShowRewardVideo("shop_cell");
    EXPECT_TRUE(events.empty());  // nothing arrives inside the call
    EXPECT_TRUE(Orvantis::IsVideoAdsShowing());
    EXPECT_FALSE(Orvantis::IsAdAvailable(AdType::Interstitial, "p"));
    // The reward has to come before the close, so that a close listener can already tell a watched
    // video from a skipped one.
    ASSERT_TRUE(Engine::RunUntil([&] { return events.size() >= 3; }, 600));
    EXPECT_EQ(events, (std::vector<std::string>{"Opened RewardedVideo", "Rewarded", "Closed RewardedVideo"}));
    EXPECT_EQ(Orvantis::RewardPlacement(), "shop_cell");
    EXPECT_FALSE(Orvantis::IsVideoAdsShowing());
    // A new video is loaded after the close.
    EXPECT_TRUE(Engine::RunUntil([] { return Orvantis::IsAdAvailable(AdType::RewardedVideo, "p"); }, 120));
}

TEST_F(AdFlow, CloseWithoutFullWatchArrivesAsSkipHalfASecondLater) {
    StartServices();
    double hiddenAt = -1, closedAt = -1;
    AdsSdk::OnHidden().AddListener([&](std::string, AdsSdk::AdInfo) { hiddenAt = Time::realtimeSinceStartup(); });
    AdResultCallback none;
    std::vector<AdActionResultType> results;
    // The manager's close event carries the result; the facade's passes on only the ad type.
    Orvantis::AdvertisingManager().OnAdClosed.AddListener([&](AdActionParamsPtr r) {
        closedAt = Time::realtimeSinceStartup();
        results.push_back(r->ActionResultType());
    });
    AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Skip);
    Orvantis::ShowRewardVideo("p");
    ASSERT_TRUE(Engine::RunUntil([&] { return closedAt >= 0; }, 600));
    // The manager's close trails the SDK's hidden event by 0.5 s. Frames are 1/60 s apart, so the
    // tolerance of 1.5 / 60 = 0.025 s allows for landing one frame off.
    EXPECT_NEAR(closedAt - hiddenAt, 0.5, 1.5 / 60);
    EXPECT_EQ(results, (std::vector<AdActionResultType>{AdActionResultType::Skip}));
    EXPECT_EQ(events, (std::vector<std::string>{"Opened RewardedVideo", "Closed RewardedVideo"}));
}

TEST_F(AdFlow, RewardShortlyAfterTheCloseStillCountsAndALateOneDoesNot) {
    StartServices();
    std::vector<AdActionResultType> results;
    Orvantis::AdvertisingManager().OnAdClosed.AddListener([&](AdActionParamsPtr r) { results.push_back(r->ActionResultType()); });
    AdsSdk::SetRewardTiming(AdsSdk::RewardTiming::ShortlyAfterClose);
    Orvantis::ShowRewardVideo("p");
    ASSERT_TRUE(Engine::RunUntil([&] { return !results.empty(); }, 600));
    EXPECT_EQ(results.back(), AdActionResultType::Success);
    // The SDK gives the reward after its own close, yet the game sees it first: the manager holds
    // its close back for half a second, and a reward inside that time makes the result Success
    // instead of Skip.
    EXPECT_EQ(events, (std::vector<std::string>{"Opened RewardedVideo", "Rewarded", "Closed RewardedVideo"}));

    events.clear();
    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsAdAvailable(AdType::RewardedVideo, "p"); }, 120));
    AdsSdk::SetRewardTiming(AdsSdk::RewardTiming::LateAfterClose);
    Orvantis::ShowRewardVideo("p");
    ASSERT_TRUE(Engine::RunUntil([&] { return results.size() >= 2; }, 600));
    EXPECT_EQ(results.back(), AdActionResultType::Skip);
    // One more second of frames gives the late reward time to arrive. The entry right after Opened
    // must still be the close.
    Engine::RunFrames(60);
    // The late reward still reaches the facade after the close; the game's button ignores it.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1], "Closed RewardedVideo");
}

TEST_F(AdFlow, FailedShowRaisesShowFailedAndNoClose) {
    StartServices();
    AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Fail);
    Orvantis::ShowRewardVideo("p");
    // A fixed run of two seconds, not a wait for the first event, so that a stray open or close
    // after the failure would show up in the list.
    Engine::RunFrames(120);
    EXPECT_EQ(events, (std::vector<std::string>{"ShowFailed RewardedVideo"}));
    EXPECT_FALSE(Orvantis::IsVideoAdsShowing());
    // It reloads for the next try.
    EXPECT_TRUE(Engine::RunUntil([] { return Orvantis::IsAdAvailable(AdType::RewardedVideo, "p"); }, 120));
}

TEST_F(AdFlow, OfflineRefusesFullScreenAdsAndLocksHold) {
    StartServices();
    auto& m = Orvantis::AdvertisingManager();
    std::vector<AdActionResultType> answers;
    // No frames are run after start-up in this test, so the answers must come inside the calls
    // that ask for them.
    auto record = [&](AdActionResultType r) { answers.push_back(r); };
    Os::SetInternetReachable(false);
    EXPECT_FALSE(Orvantis::IsAdAvailable(AdType::RewardedVideo, "p"));
    m.TryShowAdByModule(AdType::RewardedVideo, "p", record);
    Os::SetInternetReachable(true);
    // Locks are counted even under one name: two locks and one unlock leave 2 - 1 = 1, so the ad
    // stays blocked until the second unlock.
    m.LockAd(AdType::RewardedVideo, "tutorial");
    m.LockAd(AdType::RewardedVideo, "tutorial");
    m.UnlockAd(AdType::RewardedVideo, "tutorial");
    EXPECT_FALSE(Orvantis::IsAdAvailable(AdType::RewardedVideo, "p"));
    m.TryShowAdByModule(AdType::RewardedVideo, "p", record);
    m.UnlockAd(AdType::RewardedVideo, "tutorial");
    EXPECT_TRUE(Orvantis::IsAdAvailable(AdType::RewardedVideo, "p"));
    m.TryHideAdByModule(AdType::RewardedVideo, record);
    EXPECT_EQ(answers, (std::vector<AdActionResultType>{AdActionResultType::NoInternet, AdActionResultType::NotAvailable,
                                                        AdActionResultType::Error}));
}

TEST_F(AdFlow, LoadFailuresBackOffAndNoFillComesFromTheScript) {
    // The delay doubles with each failed attempt, from 2^1 = 2 s to 2^6 = 64 s, and stays there:
    // attempt 9 gives 64, not 512.
    EXPECT_EQ(MediationRewardedVideoModule::RetryDelay(1), 2.0f);
    EXPECT_EQ(MediationRewardedVideoModule::RetryDelay(5), 32.0f);
    EXPECT_EQ(MediationRewardedVideoModule::RetryDelay(6), 64.0f);
    EXPECT_EQ(MediationRewardedVideoModule::RetryDelay(9), 64.0f);
    // The failures are scripted before the facade is created, as its start-up leads to the first
    // load. StartServices is not used because it demands a loaded video within two seconds.
    AdsSdk::FailNextLoad(2, "sim_rewarded");
    PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
    LogCapture log;
    CreateFacade();
    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 120));
    // First load fails after 1 s, retry 2 s later fails, retry 4 s later fills.
    EXPECT_FALSE(Engine::RunUntil([] { return Orvantis::IsAdAvailable(AdType::RewardedVideo, "p"); }, 60 * 5));
    // The retry delays alone, 2 + 4 = 6 s, outlast the five seconds above; the third load fills
    // within these further four.
    EXPECT_TRUE(Engine::RunUntil([] { return Orvantis::IsAdAvailable(AdType::RewardedVideo, "p"); }, 60 * 4));
    EXPECT_TRUE(log.Contains("Error Code: 204; Error: No fill; "));
}

TEST_F(AdFlow, BannerShowsWhenWantedAndComesBackAfterAFullScreenAd) {
    StartServices();
    std::vector<AdActionResultType> answers;
    Orvantis::AdvertisingManager().TryShowAdByModule(AdType::Banner, "menu", [&](AdActionResultType r) { answers.push_back(r); });
    ASSERT_TRUE(Engine::RunUntil([] { return AdsSdk::IsBannerVisible("sim_banner") && Orvantis::AdvertisingManager().Banner().IsShowing; }, 120));
    EXPECT_TRUE(Engine::RunUntil([&] { return !answers.empty(); }, 120));
    EXPECT_EQ(answers.front(), AdActionResultType::Success);
    Orvantis::ShowRewardVideo("p");
    // The banner gives way at once, with no frame in between, but the wish to show it is kept: it
    // returns after the video without another request, until HideBanner withdraws it.
    EXPECT_FALSE(AdsSdk::IsBannerVisible("sim_banner"));
    ASSERT_TRUE(Engine::RunUntil([&] { return !Orvantis::IsVideoAdsShowing(); }, 600));
    EXPECT_TRUE(AdsSdk::IsBannerVisible("sim_banner"));
    Orvantis::HideBanner();
    EXPECT_FALSE(AdsSdk::IsBannerVisible("sim_banner"));
}
