// The auto turret and the drone from their templates, on the real engine: sweeps, bursts, flight, approach,
// real shots at a player stand-in, destruction.
#include <cmath>

#include "ActorsFixture.h"
#include "actors/enemies/AutoTurret.h"
#include "actors/enemies/Quadrocopter.h"
#include "actors/enemies/QuadrocopterBot.h"
#include "actors/enemies/QuadrocopterCombatPoint.h"
#include "actors/targets/ForBotShootTarget.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "combat/weapons/WeaponStand.h"
#include "combat/CombatLayers.h"
#include "combat/damage/IDamageable.h"
#include "combat/weapons/Weapon.h"
#include "platform/animation/Spline.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"

class MachineEnemiesTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        CombatLayers::Setup();
        // A fixed seed repeats the same random draws on each run, which the bounds on timing and
        // sway below rely on.
        Random::InitState(5);
    }
    // A player stand-in: a body that counts hits, and the aim point enemies fire at.
    HitRecorder* Player(Vector3 at) {
        auto* o = SceneObject::Create("Player");
        o->transform()->SetPosition(at);
        o->layer = CombatLayers::PlayerBody;
        // The box is centred on the object, so a player placed at y = 1 covers 0.1 to 1.9 in
        // height.
        o->AddComponent<BoxCollider>()->size = {0.8f, 1.8f, 0.8f};
        auto* v = o->AddComponent<HitRecorder>();
        // Created under the player with no offset, so the aim point is the middle of the body and
        // moves with it.
        auto* aim = SceneObject::Create("Aim", o->transform());
        o->AddComponent<ForBotShootTarget>()->SetAimTransform(aim->transform());
        return v;
    }
    // Euler angles read back as 0 to 360; this brings them to the signed range the turret uses,
    // for example 315 to -45.
    static float Fold(float a) { return a > 180 ? a - 360 : a; }
    // A turret with fixed phase lengths (3 s of fire, 3 s of pause).
    static AutoTurret* Turret() {
        CreationBatch batch;
        SceneObject* o = TemplateRegistry::Find("EnemyTurret")->Build(nullptr);
        auto* turret = o->GetComponent<AutoTurret>();
        // Set while the batch still holds back Awake, so that the very first phase already has its
        // fixed length.
        turret->ShootTimeRandom = 0;
        turret->StopTimeRandom = 0;
        return turret;
    }
};

TEST_F(MachineEnemiesTest, TheTurretSweepsOnlyWhileFiringAndTurnsItsGunOnlyWithAPlayerPresent) {
    AutoTurret* turret = Turret();
    Weapon* gun = turret->Stand->Target.Get();
    Transform* pivot = turret->Stand->WeaponPivot.Get();
    EXPECT_FLOAT_EQ(turret->TurretAngle(), -45);  // starts at the left limit
    int shots = 0;
    gun->ShootEvent.AddListener([&] { ++shots; });

    // From -45, one second at 30 degrees a second gives -15.
    Engine::RunFrames(60);  // 1 s of fire at 30 degrees a second
    EXPECT_TRUE(gun->ActionActive);
    EXPECT_NEAR(turret->TurretAngle(), -15, 1);
    EXPECT_GT(shots, 3);
    EXPECT_NEAR(Fold(pivot->localEulerAngles().y), 0, 1e-3f);  // no player: the gun is not turned

    // Frame 190 in all. The 3 s of fire ended at frame 180 with -45 + 90 = 45, the right limit, so
    // the check falls 10 frames into the pause.
    Engine::RunFrames(60 * 2 + 10);  // past the right limit: clamped and turned back
    EXPECT_FALSE(gun->ActionActive);
    const float held = turret->TurretAngle();
    EXPECT_NEAR(held, 45, 1.5f);
    const int fired = shots;
    // Frame 310, still inside the pause, which lasts until frame 360.
    Engine::RunFrames(60 * 2);  // the pause holds the angle and the trigger
    EXPECT_FLOAT_EQ(turret->TurretAngle(), held);
    EXPECT_EQ(shots, fired);

    Player({0, 1, 12});
    // Frame 430: the second burst has run for 70 frames, so the angle is near 45 - 35 = 10 and on
    // its way back to the left.
    Engine::RunFrames(60 * 2);
    EXPECT_TRUE(gun->ActionActive);
    EXPECT_LT(turret->TurretAngle(), held);  // sweeping back
    // One frame turns the turret by 0.5 degrees, so the tolerance lets the gun lag by a single
    // frame and no more.
    EXPECT_NEAR(Fold(pivot->localEulerAngles().y), turret->TurretAngle(), 0.6f);
}

TEST_F(MachineEnemiesTest, TheTurretsSweepHitsWhatStandsInItsRange) {
    HitRecorder* player = Player({0, 1, 10});
    AutoTurret* turret = Turret();
    turret->AnglePerSecond = 10;  // slow enough to dwell on the target
    // The first burst covers 30 degrees, from -45 to -15. At 10 m that still points about 2.7 m to
    // the left of the player, whose body reaches 0.4 m to each side.
    Engine::RunFrames(60 * 3);
    EXPECT_TRUE(player->hits.empty());  // still sweeping in from the left
    // Three seconds of pause, then three of fire from -15 to 15, which takes the gun across the
    // player at 0.
    Engine::RunFrames(60 * 6);
    EXPECT_FALSE(player->hits.empty());
    EXPECT_FALSE(turret->IsComplete());
}

TEST_F(MachineEnemiesTest, TheTurretBlowsUpOnceFromAnyDamageType) {
    Player({0, 1, 12});
    SceneObject* o = Instantiate("EnemyTurret");
    auto* turret = o->GetComponent<AutoTurret>();
    std::vector<std::string> order;
    turret->DeadEvent.AddListener([&] { order.push_back("dead"); });
    turret->IHealthChangedEvent().AddListener([&](float h) { order.push_back("health " + std::to_string(static_cast<int>(h))); });
    Engine::RunFrames(30);
    // Worked back from the 30 checked below, with each hit taken in full, the health goes 150, 90,
    // 30, and the last 40 stops at 0 instead of going to -10. That gives two health events, then
    // the death and a final health event.
    turret->OnDamage(DamageData{DamageTypes::Gas, 60});
    turret->OnDamage(DamageData{DamageTypes::Fire, 60});
    EXPECT_TRUE(turret->IsAlive());
    turret->OnDamage(DamageData{DamageTypes::RifleLight, 40});
    EXPECT_TRUE(turret->IsComplete());
    EXPECT_FLOAT_EQ(turret->GetProgress(), 1);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], "health 30");
    EXPECT_EQ(order[2], "dead");  // the destruction is announced before the health drops to 0
    EXPECT_EQ(order[3], "health 0");
    // A hit on a wreck has to raise neither event, so the list stays at four entries.
    turret->OnDamage(DamageData{DamageTypes::RifleLight, 40});
    EXPECT_EQ(order.size(), 4u);

    EXPECT_FALSE(turret->Stand->Target->ActionActive);
    EXPECT_FALSE(turret->Stand->enabled());
    EXPECT_TRUE(turret->FireEffect->activeSelf());
    MaterialPropertyBlock block;
    // The darkening is read from the renderer's property block, an override for this one renderer,
    // so other users of the material keep their color.
    turret->Body->GetPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.GetColor("_Color").r, 0.5f);
    bool blast = false;
    // The blast is a scene object of its own and is looked for by name before any further frame
    // runs, while it is sure to be there.
    for (SceneObject* s : AllSceneObjects()) blast = blast || s->name == "Explosion";
    EXPECT_TRUE(blast);
    const float angle = turret->TurretAngle();
    // Eight seconds outlast a nominal 3 s burst plus 3 s pause, so a phase timer that was still
    // running would show up in the angle.
    Engine::RunFrames(60 * 8);
    EXPECT_FLOAT_EQ(turret->TurretAngle(), angle);  // silent for good
    EXPECT_FALSE(turret->Stand->Target->ActionActive);
}

TEST_F(MachineEnemiesTest, ATurretPlacedWithoutHealthShowsItsDestructionAndNeverFires) {
    SceneObject* o = nullptr;
    {
        CreationBatch batch;
        o = TemplateRegistry::Find("EnemyTurret")->Build(nullptr);
        // The health is set to 0 before Awake, so no hit ever takes the turret down: it has to
        // notice on waking that it is already destroyed.
        o->GetComponent<AutoTurret>()->SetHealth(0);
    }
    auto* turret = o->GetComponent<AutoTurret>();
    int shots = 0;
    turret->Stand->Target->ShootEvent.AddListener([&] { ++shots; });
    // Two seconds lie within the 3 s burst a live turret opens with, so a turret that failed to
    // stay silent would be counted.
    Engine::RunFrames(120);
    EXPECT_TRUE(turret->IsComplete());
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(turret->FireEffect->activeSelf());
}

namespace {
// A drone with its combat point at the end of a straight path of four points.
struct DroneScene {
    QuadrocopterBot* bot = nullptr;
    Quadrocopter* flight = nullptr;
    QuadrocopterCombatPoint* point = nullptr;
    BezierSpline* path = nullptr;
};

// Builds the path and the combat point first and the drone last, so the drone wakes with both in
// place. It is handed only the combat point, which hangs under the path object and sits on the
// path's last point. The entries in positions are the places that point will step through.
DroneScene MakeDrone(Vector3 droneAt, std::vector<Vector3> positions) {
    DroneScene d;
    auto* pathObject = SceneObject::Create("DronePath");
    d.path = pathObject->AddComponent<BezierSpline>();
    for (Vector3 p : {Vector3{-8, 4, 6}, Vector3{-4, 4, 7}, Vector3{0, 4, 8}, Vector3{2, 3.5f, 8}}) d.path->AddPoint(p);
    d.path->AutoConstructSpline();
    auto* pointObject = SceneObject::Create("CombatPoint", pathObject->transform());
    pointObject->transform()->SetPosition({2, 3.5f, 8});
    d.point = pointObject->AddComponent<QuadrocopterCombatPoint>();
    for (size_t i = 0; i < positions.size(); ++i) {
        // Left without a parent on purpose: the combat point travels to these objects, and as its
        // children they would be carried along with it.
        auto* p = SceneObject::Create("Position" + std::to_string(i));
        p->transform()->SetPosition(positions[i]);
        // Each stay lasts 3 s, give or take a share of 0.2, so between 2.4 and 3.6 s.
        d.point->Positions.push_back({p->transform(), 3, 0.2f});
    }
    // Opened only now, so that it holds back the drone's Awake until its position and combat point
    // are set, and not that of the path.
    CreationBatch batch;
    SceneObject* o = TemplateRegistry::Find("EnemyDrone")->Build(nullptr);
    o->transform()->SetPosition(droneAt);
    d.bot = o->GetComponent<QuadrocopterBot>();
    d.bot->CombatPoint = d.point;
    d.flight = o->GetComponent<Quadrocopter>();
    return d;
}
}  // namespace

TEST_F(MachineEnemiesTest, ADroneFarFromItsPathFliesToItThenWalksItToItsCombatPoint) {
    Player({0, 1, 20});
    // The start is about 7.5 m from the path's first point, well outside the 1.2 m that counts as
    // reaching it below.
    DroneScene d = MakeDrone({-14, 2, 2}, {{2, 3.5f, 8}});
    float maxTilt = 0;
    bool onPathFirst = false;
    const bool arrived = Engine::RunUntil([&] {
        Vector3 e = d.flight->transform()->eulerAngles();
        // Sampled on each frame of the flight, not just at its end. The y angle is the heading and
        // may take any value, so it stays out of the tilt.
        maxTilt = std::max({maxTilt, std::abs(Fold(e.x)), std::abs(Fold(e.z))});
        // It makes for the path's start before it walks the path.
        if (!onPathFirst && (d.flight->transform()->position() - Vector3{-8, 4, 6}).magnitude() < 1.2f) onPathFirst = true;
        return d.bot->IsCombatState();
    }, 60 * 40);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(onPathFirst);
    EXPECT_LE(maxTilt, 20.01f);
    EXPECT_LT((d.flight->transform()->position() - Vector3{2, 3.5f, 8}).magnitude(), 1.0f);
    // The drone follows the combat point's transform rather than a fixed place, so moving the
    // point is enough to move the drone.
    EXPECT_EQ(d.flight->FollowTarget.Get(), d.point->transform());
}

TEST_F(MachineEnemiesTest, ADroneInCombatFiresInCyclesAtThePlayerAndSwaysWithItsNoise) {
    HitRecorder* player = Player({2, 1, 16});
    // The only position is where the combat point already stands, so the point stays put and the
    // movement measured at the end is the drone's own.
    DroneScene d = MakeDrone({-8, 4, 6}, {{2, 3.5f, 8}});
    ASSERT_TRUE(Engine::RunUntil([&] { return d.bot->IsCombatState(); }, 60 * 30));
    Weapon* gun = d.bot->Stand->Target.Get();
    int shots = 0;
    gun->ShootEvent.AddListener([&] { ++shots; });
    // The cycle is timed from the frame the trigger goes down, so the checks do not depend on when
    // the drone arrived.
    ASSERT_TRUE(Engine::RunUntil([&] { return gun->ActionActive; }, 60 * 3));
    Engine::RunFrames(60 * 4);
    EXPECT_GT(shots, 10);
    EXPECT_FALSE(player->hits.empty());  // the mount aims at the player's aim point
    // Six seconds after the trigger went down, one second into the pause.
    Engine::RunFrames(60 * 2);
    EXPECT_FALSE(gun->ActionActive);  // 5 s on, then 5 s off
    const int fired = shots;
    // Nine seconds, still short of the tenth, when the next burst is due.
    Engine::RunFrames(60 * 3);
    EXPECT_EQ(shots, fired);

    // The hover noise keeps it swaying about its point, never far from it.
    float minX = 1e9f, maxX = -1e9f;
    // Stepped frame by frame to catch the extremes of the sway; comparing only the start and the
    // end could miss it.
    for (int i = 0; i < 60 * 7; ++i) {
        Engine::Step();
        const float x = d.flight->transform()->position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_GT(maxX - minX, 0.05f);
    EXPECT_LT(maxX - minX, 3.0f);
}

TEST_F(MachineEnemiesTest, TheCombatPointStepsThroughItsPositionsAndTheDroneFollows) {
    Player({0, 1, 20});
    DroneScene d = MakeDrone({-8, 4, 6}, {{2, 3.5f, 8}, {-2, 4, 9}});
    ASSERT_TRUE(Engine::RunUntil([&] { return d.bot->IsCombatState(); }, 60 * 30));
    // Arrival advances the point at once; its next change is 3 s +-20 % later.
    Engine::RunFrames(2);
    EXPECT_EQ(d.point->SelectedIndex, 1);
    // 142 frames since arrival are about 2.37 s, just under the shortest stay of 2.4 s, so the
    // point must not have moved on yet.
    Engine::RunFrames(60 * 2 + 20);
    EXPECT_EQ(d.point->SelectedIndex, 1);
    EXPECT_LT((d.point->transform()->position() - Vector3{-2, 4, 9}).magnitude(), 0.01f);
    EXPECT_LT((d.flight->transform()->position() - Vector3{-2, 4, 9}).magnitude(), 1.5f);
    // Two more seconds reach about 4.4 s, past the longest stay of 3.6 s. After the last position
    // the index wraps round to 0.
    EXPECT_TRUE(Engine::RunUntil([&] { return d.point->SelectedIndex == 0; }, 60 * 2));
}

TEST_F(MachineEnemiesTest, AShotDownDroneFallsUnderPhysicsAndCountsAsComplete) {
    auto* ground = SceneObject::Create("Ground");
    // A box 1 m high centred at -0.5 puts the ground's surface at y = 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
    Player({2, 1, 16});
    DroneScene d = MakeDrone({-8, 4, 6}, {{2, 3.5f, 8}});
    ASSERT_TRUE(Engine::RunUntil([&] { return d.bot->IsCombatState(); }, 60 * 30));
    // Waits until the gun is firing, since its silence after the hit would otherwise prove
    // nothing.
    Engine::RunFrames(60 * 3);
    ASSERT_TRUE(d.bot->Stand->Target->ActionActive);
    EXPECT_FALSE(d.bot->IsComplete());
    d.bot->OnDamage(DamageData{DamageTypes::RifleLight, 39.5f});
    // No frame has run since the hit, so completion, the released trigger and the switched-off
    // flight all have to happen inside OnDamage.
    EXPECT_TRUE(d.bot->IsComplete());
    EXPECT_FLOAT_EQ(d.bot->GetProgress(), 1);
    EXPECT_FALSE(d.bot->Stand->Target->ActionActive);
    // With the flight component off and the body no longer kinematic, physics alone moves the
    // drone.
    EXPECT_FALSE(d.flight->enabled());
    EXPECT_FALSE(d.bot->ShootTarget->Active());
    auto* body = d.bot->gameObject()->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    // A free fall from 3.5 m takes about 0.85 s, so three seconds leave time to come to rest.
    Engine::RunFrames(60 * 3);
    EXPECT_LT(d.bot->transform()->position().y, 1.0f);  // down on the ground
    // Switched off and on again, a downed drone stays down.
    d.bot->gameObject()->SetActive(false);
    d.bot->gameObject()->SetActive(true);
    // Three seconds is also the limit within which a drone in combat has to open fire in the
    // firing test above, so one that had come back to life would have time to show it.
    Engine::RunFrames(60 * 3);
    EXPECT_FALSE(d.bot->Stand->Target->ActionActive);
}
