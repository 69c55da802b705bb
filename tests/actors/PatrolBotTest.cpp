// The patrol from its template on the real rig and navigation mesh.
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/enemies/SimplePatrolBot.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidInput.h"
#include "characters/WayPoint.h"
#include "combat/CombatLayers.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"

// Builds the patrol from its registered template on a flat baked mesh. The random seed is fixed so
// that runs repeat.
class PatrolBotTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        CombatLayers::Setup();
        Random::InitState(9);
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {40, 1, 40}}});
    }
    static WayPoint* Point(const char* name, Vector3 at) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        return o->AddComponent<WayPoint>();
    }
    // Points are appended in the order given, and the tests read PointIndex as a position in that
    // order. The batch is open until the return, so the circuit and the stay time are set before
    // it closes.
    SimplePatrolBot* Patrol(std::vector<WayPoint*> points, float stay) {
        CreationBatch batch;
        SceneObject* o = TemplateRegistry::Find("EnemyPatrol")->Build(nullptr);
        auto* bot = o->GetComponent<SimplePatrolBot>();
        for (WayPoint* p : points) bot->TargetPoints.push_back(p);
        bot->StayTime = stay;
        return bot;
    }
    // Height is left out, so a root that sits above or below the waypoint does not count as
    // distance.
    static float Distance(SimplePatrolBot* bot, WayPoint* p) {
        Vector3 d = bot->transform()->position() - p->transform()->position();
        d.y = 0;
        return d.magnitude();
    }
};

TEST_F(PatrolBotTest, ItWalksItsCircuitInOrderStandingAtEachPointAndNeverFights) {
    WayPoint* a = Point("A", {0, 0, 0});
    WayPoint* b = Point("B", {9, 0, 0});  // a long walk: more than the stand time
    WayPoint* c = Point("C", {9, 0, 6});
    SimplePatrolBot* bot = Patrol({a, b, c}, 1.5f);
    HumanoidInput* input = bot->Controlled->Input.Get();
    std::vector<int> visits;
    bool fought = false;
    // A negative start means the bot is not standing; a real start time marks a stand in progress.
    float standStart = -1;
    std::vector<float> stands;
    // Ends at the fifth arrival, or after 40 s of frames if the bot gets stuck, in which case the
    // visits come up short and the check below fails.
    for (int frame = 0; frame < 60 * 40 && visits.size() < 5; ++frame) {
        Engine::Step();
        // Latched, so a single frame of leaning out or shooting anywhere on the walk is enough to
        // fail.
        fought = fought || input->LookOut || input->Shooting;
        if (bot->IsStaying() && standStart < 0) {
            standStart = Time::time();
            visits.push_back(bot->PointIndex());
            WayPoint* at = bot->PointIndex() == 0 ? a : bot->PointIndex() == 1 ? b : c;
            EXPECT_LT(Distance(bot, at), 0.6f) << "stands away from point " << bot->PointIndex();
        } else if (!bot->IsStaying() && standStart >= 0) {
            // Recorded on leaving, so the fifth stand, at which the loop ends, adds no duration:
            // five visits give four stands.
            stands.push_back(Time::time() - standStart);
            standStart = -1;
        }
    }
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1}));
    // The stand is sampled once a frame, so its length can be off by a frame or so; 0.05 s is
    // three frames.
    for (float s : stands) EXPECT_NEAR(s, 1.5f, 0.05f);
    EXPECT_FALSE(fought);
}

TEST_F(PatrolBotTest, HitsAreReportedWithTheirValuesAndTheKillingOneEndsThePatrol) {
    WayPoint* a = Point("A", {0, 0, 0});
    WayPoint* b = Point("B", {6, 0, 0});
    SimplePatrolBot* bot = Patrol({a, b}, 1);
    Engine::RunFrames(60);
    std::vector<std::string> order;
    // This listener and the next write into one list, which pins the order between them: for each
    // hit the damage comes first, then the health it left.
    bot->OnDamageEvent.AddListener([&](float v, Vector3 dir, Vector3, Transform*) {
        order.push_back("hit " + std::to_string(static_cast<int>(v)) + " " + std::to_string(static_cast<int>(dir.z)));
    });
    bot->IHealthChangedEvent().AddListener([&](float h) { order.push_back("health " + std::to_string(static_cast<int>(h))); });
    Vector3 deadDirection;
    int deaths = 0;
    bot->DeadEventPhysics.AddListener([&](Vector3 dir, Vector3, Transform*) {
        ++deaths;
        deadDirection = dir;
        // Health reads 0 inside the death event, although the change event for the same hit
        // carries 40 - 44 = -4.
        EXPECT_FLOAT_EQ(bot->Health(), 0);
    });
    bot->OnDamage(DamageData{DamageTypes::RifleLight, 60, {0, 0, 1}});
    EXPECT_TRUE(bot->IsAlive());
    bot->OnDamage(DamageData{DamageTypes::RifleHard, 44, {1, 0, 0}});
    EXPECT_EQ(order, (std::vector<std::string>{"hit 60 1", "health 40", "hit 44 0", "health -4"}));  // unclamped
    EXPECT_EQ(deaths, 1);
    // The death event carries the direction of the killing hit, (1, 0, 0), not that of the first
    // one.
    EXPECT_FLOAT_EQ(deadDirection.x, 1);
    // For a mission the kill is the goal: the bot counts as complete with full progress, and its
    // own shoot target goes inactive.
    EXPECT_TRUE(bot->IsComplete());
    EXPECT_FLOAT_EQ(bot->GetProgress(), 1);
    auto* self = bot->GetComponentInChildren<ForPlayerShootTarget>(true);
    ASSERT_NE(self, nullptr);
    EXPECT_FALSE(self->Active());
    bot->OnDamage(DamageData{DamageTypes::RifleLight, 10});
    // A hit on a dead bot raises neither event, so the list keeps its four entries.
    EXPECT_EQ(order.size(), 4u);
    const Vector3 at = bot->transform()->position();
    Engine::RunFrames(120);
    Vector3 moved = bot->transform()->position() - at;
    moved.y = 0;
    EXPECT_LT(moved.magnitude(), 0.3f);  // the walk stopped with it
}
