// The enemy helicopter from its template: the heavy-blast-only damage, the crash, the hover, the flight to
// way points along its path, the gun bursts and the trigger.
#include <cmath>

#include "ActorsFixture.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/vehicles/Helicopter.h"
#include "actors/vehicles/HelicopterMover.h"
#include "actors/vehicles/HelicopterTrigger.h"
#include "actors/vehicles/HelicopterWayPoint.h"
#include "combat/CombatLayers.h"
#include "combat/damage/IDamageable.h"
#include "combat/weapons/Weapon.h"
#include "platform/animation/Spline.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

// The mover sits on the root and the Helicopter is found from there. The flight test therefore
// measures the root's position, while the hover test measures the local position of the
// Helicopter.
class HelicopterTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        CombatLayers::Setup();
        Random::InitState(4);
        root = Instantiate("EnemyHelicopter");
        // The height leaves room for the fall, which must exceed 5 units within three seconds.
        root->transform()->SetPosition({0, 8, 0});
        mover = root->GetComponent<HelicopterMover>();
        heli = root->GetComponentInChildren<Helicopter>();
    }
    SceneObject* root = nullptr;
    HelicopterMover* mover = nullptr;
    Helicopter* heli = nullptr;
};

TEST_F(HelicopterTest, OnlyABlastAboveOneHundredBringsItDownAndItCompletesOnceBurnedOut) {
    Engine::RunFrames(5);
    // 5000 is far above the limit, so it is the damage type that protects the helicopter here. The
    // blast of exactly 100 after it shows that the limit itself is not enough.
    for (DamageTypes t : {DamageTypes::RifleLight, DamageTypes::RifleHard, DamageTypes::Fire, DamageTypes::Gas})
        heli->OnDamage(DamageData{t, 5000});
    heli->OnDamage(DamageData{DamageTypes::Explosion, 100});
    EXPECT_TRUE(heli->IsAlive());
    int dead = 0, burned = 0;
    heli->DeadEvent.AddListener([&] { ++dead; });
    heli->EndBurningEvent.AddListener([&] { ++burned; });
    // Kept before the crash, because the tail is cut loose from the helicopter and has to be
    // examined on its own afterwards.
    auto* tail = heli->Tail.Get();
    // The guns must be firing before the hit, or their silence afterwards would prove nothing.
    mover->ShootTo(SceneObject::Create("target")->transform());
    ASSERT_TRUE(mover->Rifle1->ActionActive);

    heli->OnDamage(DamageData{DamageTypes::Explosion, 101});
    EXPECT_FALSE(heli->IsAlive());
    EXPECT_FALSE(heli->IsComplete());
    Engine::RunFrames(3);
    EXPECT_EQ(dead, 1);
    EXPECT_FALSE(mover->Rifle1->ActionActive);  // the wreck's guns fall silent
    EXPECT_FALSE(heli->GetComponentInChildren<ForPlayerShootTarget>()->Active());
    EXPECT_TRUE(heli->OnDestroyObject->activeSelf());
    EXPECT_EQ(tail->transform()->parent(), nullptr);
    EXPECT_FALSE(tail->isKinematic());
    EXPECT_FALSE(heli->GetComponent<Rigidbody>()->isKinematic());
    const float y = heli->transform()->position().y;
    Engine::RunFrames(60 * 3);
    EXPECT_LT(heli->transform()->position().y, y - 5);  // falling
    EXPECT_FALSE(heli->IsComplete());
    // The rotor starts at 10 and loses 2 a second. After a little over 3 s at least 2.9 s of that
    // must show, so the speed is below 10 - 5.8 = 4.2.
    EXPECT_LT(heli->RotorRPM, 10 - 2 * 2.9f);  // the rotor winds down
    // This brings the time since the hit to 3 + 180 + 70 = 253 frames, about 4.2 s. The burning
    // must end after the check at 183 frames and before this one.
    Engine::RunFrames(60 * 1 + 10);
    EXPECT_TRUE(heli->IsComplete());
    EXPECT_FLOAT_EQ(heli->GetProgress(), 1);
    EXPECT_EQ(burned, 1);
    heli->OnDamage(DamageData{DamageTypes::Explosion, 500});
    EXPECT_EQ(dead, 1);
}

TEST_F(HelicopterTest, ItHoversAboutItsPoseAndTheEngineFadesIn) {
    const Vector3 start = heli->transform()->localPosition();
    float top = -1e9f, bottom = 1e9f;
    // Thirty seconds give the slow hover time to reach both its highest and its lowest point.
    for (int i = 0; i < 60 * 30; ++i) {
        Engine::Step();
        const float y = heli->transform()->localPosition().y - start.y;
        top = std::max(top, y);
        bottom = std::min(bottom, y);
        // After step 59 exactly 60 frames, one second, have run.
        if (i == 59) {
            EXPECT_NEAR(heli->MotorAudio->volume, 0.25f, 0.01f);  // 0.25 a second
        }
    }
    EXPECT_NEAR(top, heli->AltitudeRange, 0.02f);
    EXPECT_NEAR(bottom, -heli->AltitudeRange, 0.05f);
    EXPECT_FLOAT_EQ(heli->MotorAudio->volume, heli->AudioVolume());
}

TEST_F(HelicopterTest, ItFliesAlongItsPathToAWayPointAndHoldsItsHeadingThere) {
    auto* pathObject = SceneObject::Create("HeliPath");
    auto* path = pathObject->AddComponent<BezierSpline>();
    // The last point has the same position as the stop below, so the end of the path and the goal
    // of the flight agree.
    for (Vector3 p : {Vector3{0, 8, 0}, Vector3{10, 9, 10}, Vector3{20, 8, 25}}) path->AddPoint(p);
    path->AutoConstructSpline();
    mover->Path = path;
    auto* stop = SceneObject::Create("Stop");
    stop->transform()->SetPosition({20, 8, 25});
    auto* look = SceneObject::Create("Look", stop->transform());
    // The heading to hold is set in world space and differs from the direction of the path's end,
    // so following the path alone would not pass the angle check.
    look->transform()->SetRotation(Quaternion::Euler(0, -90, 0));
    auto* wp = stop->AddComponent<HelicopterWayPoint>();
    wp->LookAt = look->transform();
    mover->MoveTo(wp);
    Engine::RunFrames(60 * 2);
    EXPECT_GT(mover->FlyingSpeed, 1);
    ASSERT_TRUE(Engine::RunUntil([&] { return !mover->IsMoving(); }, 60 * 40));
    EXPECT_LT((root->transform()->position() - Vector3{20, 8, 25}).magnitude(), 0.1f);
    EXPECT_LE(Vector3::Angle(root->transform()->forward(), look->transform()->forward()), 3.0f);
    // A move to where it already is keeps it there.
    mover->MoveTo(wp);
    Engine::RunFrames(60);
    EXPECT_LT((root->transform()->position() - Vector3{20, 8, 25}).magnitude(), 0.1f);
}

TEST_F(HelicopterTest, ItsGunsFireTimedBurstsTurnedTowardTheTarget) {
    auto* target = SceneObject::Create("Player");
    target->transform()->SetPosition({0, 1, 14});
    target->AddComponent<BoxCollider>()->size = {2, 2, 2};
    auto* victim = target->AddComponent<HitRecorder>();
    Engine::RunFrames(5);
    mover->ShootTo(target->transform());
    int shots = 0;
    mover->Rifle1->ShootEvent.AddListener([&] { ++shots; });
    Engine::RunFrames(60 * 2);
    EXPECT_TRUE(mover->IsTargeting);
    EXPECT_GT(shots, 8);
    // Three seconds after ShootTo() the first burst is over. The shot count is then frozen for two
    // more seconds to show that the pause is silent.
    Engine::RunFrames(60);  // past ShootDuration: the pause
    EXPECT_FALSE(mover->IsTargeting);
    EXPECT_FALSE(mover->Rifle1->ActionActive);
    const int fired = shots;
    Engine::RunFrames(60 * 2);
    EXPECT_EQ(shots, fired);
    ASSERT_TRUE(Engine::RunUntil([&] { return mover->IsTargeting; }, 60 * 2));
    Engine::RunFrames(60 * 2);
    EXPECT_FALSE(victim->hits.empty());
    // Measured from the gun and not from the helicopter, because the gun itself is turned toward
    // the target. The two seconds before this give it time to turn.
    const Vector3 toTarget = (target->transform()->position() - mover->Rifle1->transform()->position()).normalized();
    EXPECT_LT(Vector3::Angle(mover->Rifle1->transform()->forward(), toTarget), 10.0f);
    // Called in the middle of a burst and checked without a frame in between, so the stop has to
    // take effect at once.
    mover->StopAll();
    EXPECT_FALSE(mover->Rifle1->ActionActive);
    EXPECT_FALSE(mover->IsTargeting);
}

TEST_F(HelicopterTest, TheTriggerRaisesEnterAndExitOncePerCrossing) {
    auto* zone = SceneObject::Create("Zone")->AddComponent<HelicopterTrigger>();
    auto* walker = SceneObject::Create("Walker");
    walker->transform()->SetPosition({20, 0, 0});
    zone->Target = walker->transform();
    zone->Radius = 10;
    std::vector<char> events;
    zone->OnEnterEvent.AddListener([&] { events.push_back('E'); });
    zone->OnExitEvent.AddListener([&] { events.push_back('X'); });
    Engine::RunFrames(3);  // starts outside: one exit
    // With a radius of 10 the walker goes in at 5, stays in at 4, leaves at 15, stays out at 16
    // and returns at 2. The steps to 4 and 16 must raise nothing, which leaves E, X, E after the
    // first exit.
    for (float x : {5.0f, 4.0f, 15.0f, 16.0f, 2.0f}) {
        walker->transform()->SetPosition({x, 0, 0});
        Engine::RunFrames(2);
    }
    EXPECT_EQ(events, (std::vector<char>{'X', 'E', 'X', 'E'}));
}
