// The reward button pays only for a video watched to the end, once per press, and never for another
// button's video; and the menu's badges follow their stored flags.
#include "meta/menu/PPNotification.h"
#include "meta/shop/VideoRewardShopCells.h"
#include "frame/player/PlayerEquipmentData.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Ui.h"
#include "services/RewardedVideoController.h"
#include "services/ServicesTestSupport.h"
#include "services/consent/PrivacyPolicyConstants.h"

using namespace OrvantisSDK;

namespace {
class RewardButtonTest : public ServicesFixture {
protected:
    // Events are tagged with the button's name, so two buttons can write to one log and a test can
    // see both who fired and in which order. The batch stays open until the return, so the
    // controlled button and the listeners are in place before it ends.
    RewardedVideoController* Button(const std::string& name, std::vector<std::string>& log) {
        CreationBatch batch;
        auto* o = SceneObject::Create(name);
        auto* b = o->AddComponent<RewardedVideoController>();
        b->ControlledButton = SceneObject::Create(name + "Button", o->transform());
        // The log is captured by reference and must outlive the button's events; the name is
        // copied because the parameter may be gone when they fire.
        b->StartVideoEvent.AddListener([&log, name] { log.push_back(name + ":start"); });
        b->EndVideoComplete.AddListener([&log, name] { log.push_back(name + ":complete"); });
        b->EndVideoFailed.AddListener([&log, name] { log.push_back(name + ":failed"); });
        return b;
    }
    void StartServices() {
        // The consent key is stored first, so it is already there when the facade is created.
        PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
        CreateFacade();
        ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 120));
    }
    static bool Available(RewardedVideoController* b) { return b->RewardedVideoAvailability(); }
};

TEST_F(RewardButtonTest, OnlyAWatchedVideoCompletesAndTwoPressesPayOnce) {
    StartServices();
    std::vector<std::string> log;
    RewardedVideoController* x2 = Button("X2", log);
    // No frame has run since the button was made, so no video is available yet and its object is
    // hidden.
    EXPECT_FALSE(x2->ControlledButton->activeSelf());
    ASSERT_TRUE(Engine::RunUntil([&] { return Available(x2); }, 240));
    EXPECT_TRUE(x2->ControlledButton->activeSelf());

    // The outcome is queued before the press, since it decides how the coming show ends.
    AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Watch);
    const int resets = AudioDevice::ResetCount();
    x2->Show();
    x2->Show();  // a second press in the same frame
    ASSERT_TRUE(Engine::RunUntil([&] { return !x2->IsWaiting(); }, 900));
    // The extra frames give a late event from the second press time to reach the log; without them
    // a double payment could go unnoticed.
    Engine::RunFrames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"X2:start", "X2:complete"}));
    EXPECT_EQ(AudioDevice::ResetCount(), resets + 1);  // the sound output is back after the video

    log.clear();
    // The next video has to become available before the button can be pressed again.
    ASSERT_TRUE(Engine::RunUntil([&] { return Available(x2); }, 240));
    AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Skip);
    x2->Show();
    ASSERT_TRUE(Engine::RunUntil([&] { return !x2->IsWaiting(); }, 900));
    Engine::RunFrames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"X2:start", "X2:failed"}));
    // The count is still the one from the watched video: a skipped video adds no reset.
    EXPECT_EQ(AudioDevice::ResetCount(), resets + 1);
}

TEST_F(RewardButtonTest, AShowRefusedAfterTheCheckEndsTheWaitAndIsNotPaidByAnotherVideo) {
    StartServices();
    std::vector<std::string> log;
    RewardedVideoController* stale = Button("Stale", log);
    RewardedVideoController* other = Button("Other", log);
    // Both buttons must be ready first, so that the refusal below can be put down to the lock.
    ASSERT_TRUE(Engine::RunUntil([&] { return Available(stale) && Available(other); }, 240));
    // Between the button's last check and the press the video stops being available.
    Orvantis::LockAd(AdType::RewardedVideo, "test");
    stale->Show();
    // Checked without running a frame: the refused show ends the wait inside the call, and the log
    // holds a failure with no start before it.
    EXPECT_FALSE(stale->IsWaiting());
    EXPECT_EQ(log, (std::vector<std::string>{"Stale:failed"}));
    Orvantis::UnlockAd(AdType::RewardedVideo, "test");

    // The stale button still exists and its listeners still write to this log, so a
    // "Stale:complete" would show up here if the other button's video paid it.
    log.clear();
    AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Watch);
    other->Show();
    ASSERT_TRUE(Engine::RunUntil([&] { return !other->IsWaiting(); }, 900));
    Engine::RunFrames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"Other:start", "Other:complete"}));
}

TEST_F(RewardButtonTest, ABadgeAppearsWhenActivatedAndStaysClearedOnceViewed) {
    PPNotification* badge = nullptr;
    {
        CreationBatch batch;
        badge = SceneObject::Create("Badge")->AddComponent<PPNotification>();
        badge->PPKey = "AchievementNew";
        badge->Target = SceneObject::Create("Dot", badge->transform());
    }
    EXPECT_FALSE(badge->Target->activeSelf());
    // Activate is static and finds the badge by key: it stores the flag under "PPNotification_"
    // plus the key and also shows the dot of a badge that is already live, with no frame in
    // between.
    PPNotification::Activate("AchievementNew");
    EXPECT_TRUE(badge->Target->activeSelf());
    EXPECT_EQ(PreferenceStore::GetInt("PPNotification_AchievementNew"), 1);
    // Another key must leave this badge as it is.
    PPNotification::Activate("Other");
    EXPECT_TRUE(badge->Target->activeSelf());
    badge->Viewed();
    EXPECT_FALSE(badge->Target->activeSelf());
    // A badge made later (a new visit of the menu) reads the cleared flag.
    badge->gameObject()->SetActive(false);
    badge->gameObject()->SetActive(true);
    EXPECT_FALSE(badge->Target->activeSelf());
    EXPECT_EQ(PreferenceStore::GetInt("PPNotification_AchievementNew"), 0);
}
TEST_F(RewardButtonTest, AViewCountingCellPaysItsItemWhenTheCountIsReachedAndStartsOver) {
    UsageItemShopItemView* cell = nullptr;
    SummaryADReward* counter = nullptr;
    {
        CreationBatch batch;
        auto* o = SceneObject::Create("AidKitCell");
        counter = o->AddComponent<SummaryADReward>();
        // With this set the counter goes back to zero once the target is reached. Here two views
        // pay one kit: the first gives 1/2 and no item, the second gives 2/2, one item and then
        // 0/2.
        counter->AutoResetViews = true;
        cell = o->AddComponent<UsageItemShopItemView>();
        cell->RewardController = counter;
        cell->ViewsCounter = RectTransform::Create("Views", o->transform())->gameObject()->AddComponent<Text>();
        cell->ItemCountView = RectTransform::Create("Count", o->transform())->gameObject()->AddComponent<Text>();
    }
    std::vector<std::string> log;
    counter->RewardEvent.AddListener([&log](int v, int c) { log.push_back(std::to_string(v) + "/" + std::to_string(c)); });
    counter->ResetEvent.AddListener([&log] { log.push_back("reset"); });
    // The test does not set the key; it has to be filled in by the time the batch has closed.
    EXPECT_EQ(counter->PPKey, "ShopReward_AIDKit");
    const int before = PlayerEquipmentData::GetItemCount("UsageItem_AIDKit");
    counter->OnReward();
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("UsageItem_AIDKit"), before);
    EXPECT_EQ(cell->ViewsCounter->text, "1/2");
    counter->OnReward();
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("UsageItem_AIDKit"), before + 1);
    // The reset comes after the 2/2 event, so listeners see the full count before it drops to
    // zero.
    EXPECT_EQ(log, (std::vector<std::string>{"1/2", "2/2", "reset"}));
    EXPECT_EQ(cell->ViewsCounter->text, "0/2");
    EXPECT_EQ(cell->ItemCountView->text, "拥有： x" + std::to_string(before + 1));
    // The default of -1 tells a stored zero from a key that was not written.
    EXPECT_EQ(PreferenceStore::GetInt("SummaryReward_ShopReward_AIDKit", -1), 0);
}
}  // namespace
