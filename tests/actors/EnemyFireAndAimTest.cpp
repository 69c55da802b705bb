// The enemy soldier template burns under fire and aims its look-at point at the player's aim point.
#include "ActorsFixture.h"
#include "actors/cameras/FollowTarget.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/targets/BotShootTargetSetter.h"
#include "actors/targets/ForBotShootTarget.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidIK.h"
#include "combat/damage/BotBodyFire.h"
#include "platform/core/Scene.h"
#include "platform/navigation/Navigation.h"

// Builds soldiers from their template on a flat navigation floor whose top is at y = 0, with a
// fixed random seed so that runs repeat.
class EnemyFireAndAimTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        Random::InitState(3);
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {40, 1, 40}}});
    }
    // The options are set inside the creation batch, before any frame runs, so the bot does not
    // start playing by itself. Returns null if the template builds nothing.
    SimpleBot* Enemy(bool useAttackTarget = false) {
        SceneObject* e = nullptr;
        {
            CreationBatch batch;
            e = TemplateRegistry::Find("EnemySoldier")->Build(nullptr);
            if (!e) return nullptr;
            auto* b = e->GetComponent<SimpleBot>();
            b->PlayOnStart = false;
            b->UseAttackTarget = useAttackTarget;
        }
        return e->GetComponent<SimpleBot>();
    }
    static SceneObject* Flames(SimpleBot* bot) {
        Transform* t = bot->transform()->FindDeep("Flames");
        return t ? t->gameObject() : nullptr;
    }
};

// A fire hit starts a burn that deals one point of fire damage per second until the soldier dies.
// The flames object is shown for as long as the burn lasts.
TEST_F(EnemyFireAndAimTest, AFireHitBurnsTheSoldierToDeathWithFlamesShown) {
    SimpleBot* bot = Enemy();
    ASSERT_NE(bot, nullptr);
    auto* fire = bot->GetComponentInChildren<BotBodyFire>(true);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->Bot.Get(), bot);  // bound at creation
    ASSERT_TRUE(fire->Renderer);
    ASSERT_NE(Flames(bot), nullptr);
    bot->SetHealth(6);
    Engine::RunFrames(5);

    // These hits carry no damage, so the health stays at 6 for the countdown below.
    for (DamageTypes t : {DamageTypes::RifleLight, DamageTypes::Explosion, DamageTypes::Gas}) bot->OnDamage(DamageData{t, 0});
    Engine::RunFrames(2);
    EXPECT_FALSE(fire->IsBurning());  // only fire ignites
    EXPECT_FALSE(Flames(bot)->activeSelf());

    int deaths = 0;
    bot->DeadEvent.AddListener([&](DamageData d) {
        // The death must be reported as a fire death, which shows that the burn's own ticks killed
        // the soldier.
        ++deaths;
        EXPECT_EQ(d.Type, DamageTypes::Fire);
    });
    bot->OnDamage(DamageData{DamageTypes::Fire, 1});
    EXPECT_TRUE(fire->IsBurning());
    EXPECT_TRUE(Flames(bot)->activeInHierarchy());
    // The hit takes 6 to 5, and three ticks in three seconds take 5 to 2. Two more ticks finish
    // it, well inside the wait that follows.
    Engine::RunFrames(60 * 3 + 5);
    EXPECT_NEAR(bot->Health(), 2, 0.01f);  // one point a tick, a tick a second
    EXPECT_TRUE(Engine::RunUntil([&] { return !bot->IsAlive(); }, 60 * 3));
    EXPECT_EQ(deaths, 1);
    // A dead soldier reports no more hits: the last tick's burn runs out and the flames go out.
    Engine::RunFrames(60 * 5 + 30);
    EXPECT_FALSE(fire->IsBurning());
    EXPECT_FALSE(Flames(bot)->activeInHierarchy());
}

// The follower on the soldier's look-at point has no target until a player target appears in the
// scene. It then gets that target's aim transform and moves onto it over the next two seconds.
TEST_F(EnemyFireAndAimTest, TheAimPointWaitsForThePlayerThenFollowsItsAimPoint) {
    SimpleBot* bot = Enemy();
    ASSERT_NE(bot, nullptr);
    Transform* point = bot->Controlled->IK->LookAtPoint.Get();
    auto* follower = point->gameObject()->GetComponent<FollowTarget>();
    ASSERT_NE(follower, nullptr);
    Engine::RunFrames(30);
    EXPECT_FALSE(follower->Target);  // no player yet

    auto* player = SceneObject::Create("PlayerTarget");
    player->transform()->SetPosition({3, 1.4f, 12});
    auto* aim = SceneObject::Create("Aim", player->transform());
    // The aim point sits 0.2 above its parent. Following the parent instead would miss by more
    // than the 0.05 allowed below.
    aim->transform()->SetLocalPosition({0, 0.2f, 0});
    player->AddComponent<ForBotShootTarget>()->SetAimTransform(aim->transform());
    Engine::RunFrames(2);
    EXPECT_EQ(follower->Target.Get(), aim->transform());
    Engine::RunFrames(120);
    EXPECT_NEAR((point->position() - aim->transform()->position()).magnitude(), 0, 0.05f);

    // A soldier choosing its own targets keeps the setter off.
    SimpleBot* picker = Enemy(true);
    Transform* pickerPoint = picker->Controlled->IK->LookAtPoint.Get();
    EXPECT_FALSE(pickerPoint->gameObject()->GetComponent<BotShootTargetSetter>()->enabled());
    Engine::RunFrames(5);
    EXPECT_FALSE(pickerPoint->gameObject()->GetComponent<FollowTarget>()->Target);
}
