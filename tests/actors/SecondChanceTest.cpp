// Kill series with their slow motion, the slow-motion service, and the revival of a fallen player.
#include <fstream>
#include <sstream>

#include "ActorsFixture.h"
#include "PlayerRig.h"
#include "actors/cameras/MainCamera.h"
#include "actors/player/KillSeriesController.h"
#include "actors/player/PlayerRevival.h"
#include "actors/player/SlowmotionController.h"
#include "characters/HumanoidAnimation.h"
#include "combat/CombatLayers.h"
#include "combat/effects/GreyScaleEffect.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/PlayerEquipmentData.h"
#include "platform/animation/Animation.h"
#include "platform/core/Os.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

// Runs kill series, slow motion and player revival against the live engine, where the state they
// share is the global time scale. The revival fixture adds a player rig, a floor and the item
// catalogue, then joins health and revival through two events: a lethal hit begins the flow, and
// the flow's dead event confirms the death. Tests step frames, compare the scaled clock with the
// real one, and read the flow's flags and the order of recorded events.
class SecondChanceTest : public ActorsTest {
protected:
    // The slow-motion test ends while a fall is still in progress, so the scale is put back to 1
    // here, before the base fixture tears down.
    void TearDown() override {
        Time::SetTimeScale(1);
        ActorsTest::TearDown();
    }
    // Runs until the scene clock passes t.
    static void RunTo(float t) { Engine::RunUntil([&] { return Time::time() >= t; }, 100000); }
};

// Kills land at scene times 5, 6.5 and 7.5. The first opens a count without an event or slow
// motion; the next two report 2 and 3.
TEST_F(SecondChanceTest, KillsCloseTogetherMakeASeriesWithHalfSpeedForTwoScaledSeconds) {
    auto* series = SceneObject::Create("series")->AddComponent<KillSeriesController>();
    std::vector<int> reported;
    series->SeriesEvent.AddListener([&](int n) { reported.push_back(n); });
    RunTo(5);
    series->OnKill();
    EXPECT_EQ(Time::timeScale(), 1);
    RunTo(6.5f);
    series->OnKill();  // 1.5 s later
    EXPECT_EQ(reported, std::vector<int>{2});
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // The slow motion begun at 6.5 would end at 8.5; the kill at 7.5 moves its end to 9.5.
    RunTo(7.5f);
    series->OnKill();  // 1 s later: restarted
    EXPECT_EQ(reported, (std::vector<int>{2, 3}));
    // Measured from the third kill: 2 scaled seconds at scale 0.5 take 4 real ones. Without the
    // restart only 1 scaled second would be left, and the reading would be about 2.
    const float real = Time::unscaledTime();
    ASSERT_TRUE(Engine::RunUntil([] { return Time::timeScale() == 1; }, 1000));
    EXPECT_NEAR(Time::unscaledTime() - real, 4, 0.1f);  // 2 scaled seconds at half speed
    // The slow motion ends near 9.5, so this kill falls near 12, about 4.5 s after the last one,
    // and the count starts again at 1.
    RunTo(Time::time() + 2.5f);
    series->OnKill();  // after a gap: a new series, no slow motion
    EXPECT_EQ(series->KillCounter(), 1);
    EXPECT_EQ(Time::timeScale(), 1);
    series->OnKill();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // No frame runs before the check, so disabling must itself restore normal speed in the middle
    // of a slow motion.
    series->SetEnabled(false);
    EXPECT_EQ(Time::timeScale(), 1);
}

// The test places no controller itself; the first Instance() call must still yield one, and the
// second call the same one.
TEST_F(SecondChanceTest, SlowMotionFallsHoldsInRealTimeRisesAndExtendsOnlyLonger) {
    SlowmotionController* slow = SlowmotionController::Instance();
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(SlowmotionController::Instance(), slow);
    EXPECT_EQ(slow->gameObject()->name, "SlowmotionController");
    SlowmotionController::Call(3);
    // All durations below are in real time, because the scaled clock slows along with the effect
    // being measured.
    const float start = Time::unscaledTime();
    ASSERT_TRUE(Engine::RunUntil([&] { return slow->SlowPower() >= 1; }, 200));
    EXPECT_NEAR(Time::unscaledTime() - start, 0.45f, 0.05f);
    EXPECT_NEAR(Time::timeScale(), 0.3f, 1e-3f);
    // Three frames use about 0.05 s of the hold of 3, leaving about 2.95. A request for 1 is
    // shorter than that and changes nothing.
    Engine::RunFrames(3);
    SlowmotionController::CallAdditive(1);  // shorter than the hold left: nothing
    EXPECT_GT(slow->EndTime(), 2.5f);
    // 5 is longer than the 2.95 left, so it replaces the remainder. It is not added to it, which
    // would give about 7.95.
    SlowmotionController::CallAdditive(5);
    EXPECT_FLOAT_EQ(slow->EndTime(), 5);
    ASSERT_TRUE(Engine::RunUntil([&] { return slow->EndTime() <= 0; }, 1000));
    // Fall 0.45, three frames 0.05 and the new hold 5 make 5.5 s; the rise then adds 0.9, so
    // normal speed returns at about 6.4 s.
    EXPECT_NEAR(Time::unscaledTime() - start, 0.45f + 0.05f + 5, 0.1f);
    ASSERT_TRUE(Engine::RunUntil([] { return Time::timeScale() == 1; }, 200));
    EXPECT_NEAR(Time::unscaledTime() - start, 0.45f + 0.05f + 5 + 0.9f, 0.1f);
    // During a rise it restarts from normal speed and falls again.
    SlowmotionController::Call(0.1f);
    // EndTime at zero only says that the hold is spent. The power below 0.8 shows that the rise is
    // under way, which is the phase this case needs.
    ASSERT_TRUE(Engine::RunUntil([&] { return slow->EndTime() <= 0 && slow->SlowPower() < 0.8f; }, 300));
    SlowmotionController::CallAdditive(1);
    EXPECT_GT(Time::timeScale(), 0.95f);  // back at normal speed, its first step down taken
    EXPECT_FLOAT_EQ(slow->EndTime(), 1);
}

// Tests begin with the flow wired to the player's health but not initialized, so each one that
// wants a working flow calls Init itself.
class RevivalTest : public SecondChanceTest {
protected:
    PlayerRig rig;
    PlayerRevival* revival = nullptr;
    ItemDataSO* item = nullptr;
    void SetUp() override {
        SecondChanceTest::SetUp();
        CombatLayers::Setup();
        // The baked box and the floor's collider have the same size and centre, so the walkable
        // surface and the physical one both lie at height 0.
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {20, 1, 20}}});
        auto* floor = SceneObject::Create("floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        rig = MakePlayerRig();
        // A lethal hit now leaves the player alive but fallen, and death waits for ConfirmDeath.
        // That interval is where the revival flow runs.
        rig.health->DeferDeath = true;
        auto* cam = SceneObject::Create("cam");
        auto* main = cam->AddComponent<MainCamera>();
        main->GetCamera = cam->AddComponent<Camera>();
        // The game's own catalogue, even after a test in this process put a small one in its place.
        std::ifstream catalogue(Os::ContentDir() + "/resources/ItemsDatabase.json");
        std::stringstream text;
        text << catalogue.rdbuf();
        Resources::AddInMemory("ItemsDatabase", text.str());
        // The lookup fills item through its reference, so it has to come before the item is handed
        // to the revival component.
        ASSERT_TRUE(ItemsDatabase::GetFromKey("UsageItem_Revival", item));
        revival = SceneObject::Create("revival")->AddComponent<PlayerRevival>();
        revival->ItemForRevival = AssetRef<ItemDataSO>(item);
        // The same DamageData travels through both listeners, so a declined revival kills with the
        // values of the original hit.
        rig.health->LethalHitEvent.AddListener([this](DamageData d) { revival->BeginRevival(d); });
        revival->DeadEvent.AddListener([this](DamageData d) { rig.health->ConfirmDeath(d); });
        Engine::RunFrames(2);
    }
    // Full health is 100, as the quarter restored later is 25, so 500 is lethal in one hit.
    void Fall() {
        DamageData lethal;
        lethal.Type = DamageTypes::Explosion;
        lethal.Value = 500;
        rig.health->OnDamage(lethal);
    }
    std::string BaseState() const {
        Animator* a = rig.hub->Animation->GetAnimator.Get();
        // During a blend the current state is still the one being left, so the next state is read
        // instead and a fall counts as soon as its transition starts.
        const AnimatorStateInfo now = a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0) : a->GetCurrentAnimatorStateInfo(0);
        return now.IsName("Revival") ? "Revival" : "other";
    }
};

TEST_F(RevivalTest, BeforeInitTheFlowLogsAndDoesNothing) {
    LogCapture log;
    revival->BeginRevival(DamageData{});
    EXPECT_TRUE(log.Contains("Not initialized"));
    EXPECT_FALSE(revival->RevivalAction());
    revival->SelectRevival();  // no flow: ignored
    EXPECT_FALSE(revival->RevivalAction());
}

TEST_F(RevivalTest, AcceptingSpendsTheItemRestoresAQuarterOfHealthAndTheGreyGoes) {
    revival->Init(rig.hub);
    // Starting with two shows that accepting spends exactly one; a start of one could not tell
    // that from clearing the count.
    PlayerEquipmentData::SetItemCount("UsageItem_Revival", 2);
    std::vector<std::string> order;
    revival->RevivalEndEvent.AddListener([&](bool ok) { order.push_back(ok ? "end:true" : "end:false"); });
    revival->RevivalEvent.AddListener([&] { order.push_back("revived"); });
    int deaths = 0;
    rig.health->DeadEvent.AddListener([&](DamageData) { ++deaths; });
    Fall();
    EXPECT_TRUE(rig.health->IsAlive());
    EXPECT_TRUE(rig.health->IsFallen());
    // No frame has run since the hit, so the flow and its grey effect must both start inside the
    // event call.
    ASSERT_TRUE(revival->RevivalAction());
    ASSERT_NE(revival->GreyScale(), nullptr);
    Engine::RunFrames(20);
    EXPECT_EQ(BaseState(), "Revival");
    // At 20 frames the flow is about a third of a second old. The 50 and then 30 frames that
    // follow end with it still waiting, so the early press was dropped and not kept for later.
    revival->SelectRevival();  // during the first second: discarded
    Engine::RunFrames(50);
    ASSERT_TRUE(revival->WaitRevivalInput());
    Engine::RunFrames(30);
    EXPECT_TRUE(revival->WaitRevivalInput());
    EXPECT_GT(revival->GreyScale()->Power, 0.5f);
    revival->SelectRevival();
    ASSERT_TRUE(Engine::RunUntil([&] { return !revival->RevivalAction(); }, 120));
    // The end event comes before the revived event, so a listener of the first cannot count on the
    // second having run.
    EXPECT_EQ(order, (std::vector<std::string>{"end:true", "revived"}));
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("UsageItem_Revival"), 1);
    EXPECT_NEAR(rig.health->Health(), 25, 1e-3f);
    EXPECT_FALSE(rig.health->IsFallen());
    EXPECT_EQ(deaths, 0);
    Engine::RunFrames(2);
    EXPECT_EQ(revival->GreyScale(), nullptr);
    // Alive again: hits count.
    rig.health->DamageOutOfShelter = true;
    // 25 less 5 gives 20: the fallen state no longer keeps damage out.
    rig.health->AddSimpleDamage(5);
    EXPECT_NEAR(rig.health->Health(), 20, 1e-3f);
}

TEST_F(RevivalTest, WithoutTheItemAcceptingIsRefusedAndDecliningEndsInDeathAfterTheEndEvent) {
    revival->Init(rig.hub);
    PlayerEquipmentData::SetItemCount("UsageItem_Revival", 0);
    std::vector<std::string> order;
    revival->RevivalEndEvent.AddListener([&](bool ok) { order.push_back(ok ? "end:true" : "end:false"); });
    rig.health->DeadEvent.AddListener([&](DamageData d) {
        order.push_back("dead");
        // The value from Fall() arrives unchanged after the round trip through the revival flow.
        EXPECT_EQ(d.Value, 500);
    });
    Fall();
    ASSERT_TRUE(Engine::RunUntil([&] { return revival->WaitRevivalInput(); }, 120));
    // A refused press must leave the flow waiting, so that the player can still decline.
    revival->SelectRevival();  // nothing to spend
    Engine::RunFrames(5);
    EXPECT_TRUE(revival->WaitRevivalInput());
    revival->CancelRevival();
    Engine::RunFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"end:false", "dead"}));
    EXPECT_FALSE(rig.health->IsAlive());
    EXPECT_FALSE(revival->RevivalAction());
}
