// Enemy health without a brain, head colliders, threshold listeners and damage labels.
#include <limits>
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/enemies/BotHeadshot.h"
#include "actors/enemies/BotHealth.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/hud/DamageIndicator.h"
#include "actors/enemies/HeadshotHandler.h"
#include "actors/HealthListener.h"
#include "meta/achievements/AchievementsSystem.h"
#include "characters/HumanoidBodyPart.h"
#include "combat/effects/BodyHitSound.h"
#include "platform/ui/Ui.h"
#include "support/AllocationCounter.h"

// Provides an enemy made of a health component and a child marked as its head, without the rest of
// a soldier. The health starts at 100.
class EnemyHealthTest : public ActorsTest {
protected:
    BotHealth* health = nullptr;
    SceneObject* head = nullptr;
    void SetUp() override {
        ActorsTest::SetUp();
        Random::InitState(3);
        auto* enemy = SceneObject::Create("Enemy");
        health = enemy->AddComponent<BotHealth>();
        head = SceneObject::Create("Head", enemy->transform());
        head->AddComponent<HumanoidBodyPart>()->PartType = HumanoidBodyPart::Head;
    }
    static DamageData Hit(DamageTypes type, float value) {
        DamageData d;
        d.Type = type;
        d.Value = value;
        return d;
    }
};

// A headshot kills through one hit of the largest float value, whatever the bullet's own damage.
// The kill, the statistic and the progress are counted once, even if the head is hit again.
TEST_F(EnemyHealthTest, ASureHeadshotKillsOnceCountsTheStatAndReportsProgressOnlyThen) {
    auto* shot = head->AddComponent<BotHeadshot>();
    shot->BotIdamageable = health->gameObject();
    // A probability of 100 takes chance out of the test.
    shot->Probability = 100;
    // Awake is called by hand because the component was added before its fields were filled in.
    shot->Awake();
    int kills = 0, headshots = 0;
    shot->KillEvent.AddListener([&](DamageData d) {
        ++kills;
        EXPECT_EQ(d.Value, std::numeric_limits<float>::max());
        EXPECT_EQ(d.HittedObject.Get(), head->transform());
    });
    health->HeadshotEvent.AddListener([&] { ++headshots; });
    EXPECT_EQ(shot->GetProgress(), 0.0f);  // not done before the kill
    shot->OnDamage(Hit(DamageTypes::Explosion, 10));
    EXPECT_EQ(health->Health(), 100.0f);  // blasts are dropped by the head
    shot->OnDamage(Hit(DamageTypes::RifleLight, 10));
    EXPECT_FALSE(health->IsAlive());
    EXPECT_TRUE(shot->IsComplete());
    EXPECT_EQ(shot->GetProgress(), 1.0f);
    shot->OnDamage(Hit(DamageTypes::RifleLight, 10));
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Achievements::AchievementsSystem::GetStat("Headshots"), 1);
    EXPECT_EQ(headshots, 1);
}

// The head handler passes hits on to the enemy's health and multiplies gun damage by 2.25, while
// other damage goes through unchanged.
TEST_F(EnemyHealthTest, HeadHitsMultiplyGunDamageAndCountAsHeadshotsOnlyForGuns) {
    auto* handler = head->AddComponent<HeadshotHandler>();
    handler->IDamageable = health->gameObject();
    handler->Awake();
    DamageData d = Hit(DamageTypes::RifleLight, 10);
    d.HittedObject = head->transform();
    handler->OnDamage(d);
    // A light rifle hit of 10 becomes 22.5. The fire hit that follows adds a plain 10, for 32.5 in
    // total.
    EXPECT_FLOAT_EQ(health->Health(), 100 - 22.5f);
    d.Type = DamageTypes::Fire;
    handler->OnDamage(d);
    EXPECT_FLOAT_EQ(health->Health(), 100 - 32.5f);

    HumanoidBodyPart* part = head->GetComponent<HumanoidBodyPart>();
    for (auto [type, expected] : {std::pair{DamageTypes::Shotgun, true}, {DamageTypes::RifleHard, true},
                                  {DamageTypes::Gas, false}, {DamageTypes::None, false}, {DamageTypes::Explosion, false}})
        EXPECT_EQ(BotHealth::CanApplyHeadshot(part, Hit(type, 1)), expected) << static_cast<int>(type);
    EXPECT_FALSE(BotHealth::CanApplyHeadshot(nullptr, Hit(DamageTypes::Shotgun, 1)));

    int after = 0;
    health->AfterDeadDamageEvent.AddListener([&](DamageData) { ++after; });
    // The first hit kills and does not count as damage after death; the second lands on a dead
    // enemy and raises the event once.
    health->OnDamage(Hit(DamageTypes::None, 1000));
    health->OnDamage(Hit(DamageTypes::None, 1));
    EXPECT_EQ(after, 1);
}

// A listener fires when the health meets its condition and then stays silent until it is reset.
// The cases show a threshold of 50: Less and Greater need a value beyond it, and Equal accepts
// 50.4 but not 50.5.
TEST_F(EnemyHealthTest, ListenersFireOnTheirThresholdOnceUntilReset) {
    struct Case {
        HealthListener::TriggerTypes type;
        float value;
        bool fires;
    };
    for (Case c : {Case{HealthListener::TriggerTypes::Less, 49, true}, Case{HealthListener::TriggerTypes::Less, 50, false},
                   Case{HealthListener::TriggerTypes::Greater, 51, true}, Case{HealthListener::TriggerTypes::Equal, 50.4f, true},
                   Case{HealthListener::TriggerTypes::Equal, 50.5f, false}}) {
        auto* l = SceneObject::Create("L")->AddComponent<HealthListener>();
        l->TriggerType = c.type;
        int fired = 0;
        l->Event.AddListener([&] { ++fired; });
        l->OnHealthChanged(c.value);
        // The same value is reported twice on purpose; the second report must not fire again.
        l->OnHealthChanged(c.value);
        EXPECT_EQ(fired, c.fires ? 1 : 0) << c.value;
        l->CalledReset();
        l->OnHealthChanged(c.value);
        EXPECT_EQ(fired, c.fires ? 2 : 0) << c.value;
    }
}

// The label is the damage rounded to a whole number with a minus sign, limited by the second
// argument, and empty for no damage. The limit keeps the huge value of an instant kill, or an
// infinite one, down to -100.
TEST_F(EnemyHealthTest, DamageLabelsRoundAndNeverPrintAnInstantKillsHugeValue) {
    EXPECT_EQ(DamageIndicator::LabelText(12.6f, 100), "-13");
    EXPECT_EQ(DamageIndicator::LabelText(12.4f, 100), "-12");
    EXPECT_EQ(DamageIndicator::LabelText(0, 100), "");
    EXPECT_EQ(DamageIndicator::LabelText(std::numeric_limits<float>::max(), 100), "-100");
    EXPECT_EQ(DamageIndicator::LabelText(std::numeric_limits<float>::infinity(), 100), "-100");
}

// Hits that overlap add up on the one label, which stays its time from the last hit; a later hit starts
// again from its own value. The label is built with the soldier: hits build or allocate nothing.
TEST_F(EnemyHealthTest, OverlappingHitsAddUpOnOneLabelThatStaysItsTimeFromTheLastHit) {
    SceneObject* enemy = Instantiate("EnemySoldier");
    Engine::RunFrames(1);
    auto* bot = enemy->GetComponent<SimpleBot>();
    auto* labels = enemy->GetComponent<DamageIndicator>();
    ASSERT_TRUE(bot && labels);
    // Inactive texts are searched too and then filtered by whether they are active in the
    // hierarchy, so a hidden label counts as not shown.
    auto shown = [&] {
        std::vector<std::string> texts;
        for (Text* t : enemy->GetComponentsInChildren<Text>(true))
            if (t->gameObject()->activeInHierarchy() && t->transform()->parent()->gameObject()->name == "DamageLabel")
                texts.push_back(t->text);
        return texts;
    };
    auto labelCount = [&] {
        int n = 0;
        for (Transform* c : enemy->transform()->children()) n += c->gameObject()->name == "DamageLabel";
        return n;
    };
    EXPECT_EQ(labelCount(), 1);
    // The hit sounds are the audio's matter, not the label's: without them a hit allocates nothing.
    Destroy(enemy->GetComponent<BodyHitSound>());
    // Destroy takes effect at the end of the frame, so one has to pass before the sounds are
    // really gone.
    Engine::RunFrames(1);
    bot->OnDamage(Hit(DamageTypes::None, 5));
    Engine::RunFrames(6);
    // The counter lives just for this call, so it sees the allocations of the hit and not those of
    // the frames around it.
    auto allocations = [&](float value) {
        AllocationCounter::Scope counted;
        bot->OnDamage(Hit(DamageTypes::None, value));
        return counted.Allocations();
    };
    // The earlier hit of 5 is still on display, so 7 more makes 12.
    EXPECT_EQ(allocations(7), 0u);
    EXPECT_EQ(shown(), std::vector<std::string>{"-12"});
    bot->OnDamage(Hit(DamageTypes::None, 0));  // nothing taken: the label is left as it is
    EXPECT_EQ(shown(), std::vector<std::string>{"-12"});
    // The hit of 5 came 6 frames before the hit of 7. Stopping 3 frames short of the full delay
    // after the second hit is already 3 frames past the delay of the first, so a label still
    // visible here must have had its time renewed.
    Engine::RunFrames(static_cast<int>(labels->DestroyDelay * 60) - 3);
    EXPECT_EQ(shown(), std::vector<std::string>{"-12"}) << "its time runs from the last hit";
    Engine::RunFrames(10);
    EXPECT_TRUE(shown().empty());

    // The label has run out, so it shows 9 and not 12 + 9 = 21. The same label object is used
    // again, which keeps both the allocations at zero and the label count at one.
    EXPECT_EQ(allocations(9), 0u);  // after its time a hit starts a new count
    EXPECT_EQ(shown(), std::vector<std::string>{"-9"});
    EXPECT_EQ(labelCount(), 1);
    EXPECT_EQ(labels->LabelObject()->GetComponentInChildren<Text>()->text, "-9");
}
