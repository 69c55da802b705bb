// Weapon stands, the rotary tower, the mount's recoil kick, the pick-up zone and the stand taken over in cover.
#include <memory>

#include "SoldierRigFixture.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidShelterSetter.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Inventory.h"
#include "characters/Shelter.h"
#include "combat/weapons/WeaponHelicopterRifle.h"
#include "combat/weapons/WeaponPickupPoint.h"
#include "combat/weapons/WeaponRotaryStand.h"
#include "combat/weapons/WeaponStand.h"
#include "combat/weapons/WeaponStandRecoil.h"
#include "content/templates/TemplateRifle.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"

namespace {
// Euler angles read from a transform can come back as 350 where a test expects -10, so each
// reading is wrapped to the signed range before it is compared.
float Fix(float a) { return WeaponStand::FixAngle(a); }
}  // namespace

class MountedWeaponTest : public CombatTest {
protected:
    // A stand at the origin facing +Z with its pivot a metre up.
    template <class S>
    S* MakeStand(Weapon** gunOut = nullptr) {
        // The gun hangs under the pivot and the pivot under the stand, so turning WeaponPivot is
        // enough to swing the gun.
        auto* o = SceneObject::Create("stand");
        auto* pivot = SceneObject::Create("pivot", o->transform());
        pivot->transform()->SetLocalPosition({0, 1, 0});
        auto* gunObject = SceneObject::Create("gun", pivot->transform());
        auto* gun = gunObject->AddComponent<TemplateRifle>();
        // The batch stays open while the stand is added and its WeaponPivot and Target are filled
        // in. Keep both assignments before reset(), or the stand would leave the batch without its
        // pivot and gun.
        auto batch = std::make_unique<CreationBatch>();
        auto* s = o->AddComponent<S>();
        s->WeaponPivot = pivot->transform();
        s->Target = gun;
        batch.reset();
        if (gunOut) *gunOut = gun;
        return s;
    }
};

TEST_F(MountedWeaponTest, StandAimsWithinItsLimitsAndNeverBelowLevelWithUpLimit) {
    Weapon* gun = nullptr;
    auto* stand = MakeStand<WeaponStand>(&gun);
    EXPECT_TRUE(gun->WeaponOnStand);
    // The first number limits pitch and the second yaw, in degrees to either side of straight
    // ahead.
    stand->AngleLimit = {30, 60};
    struct Case {
        Vector3 target;
        bool upLimit;
        float pitch, yaw;
    };
    const float side80 = 80 * Mathf::Deg2Rad;
    // The pivot is at height 1, so a target at that height needs no pitch. The one at -9 lies 10
    // down and 10 ahead, which is 45° below: held at 30, or at 0 with UpLimit. The last one is
    // about 3.64 above the pivot, which gives 20°, and upward pitch is negative.
    const Case cases[] = {
        {{10 * std::sin(side80), 1, 10 * std::cos(side80)}, false, 0, 60},   // 80° aside: held at the yaw limit
        {{0, 1, 10}, false, 0, 0},                                           // straight ahead
        {{0, -9, 10}, true, 0, 0},                                           // below, no aiming down: level
        {{0, -9, 10}, false, 30, 0},                                         // below: held at the pitch limit
        {{0, 1 + 10 * std::tan(20 * Mathf::Deg2Rad), 10}, true, -20, 0},     // above: free
    };
    // One stand serves all the cases in turn, so each result must depend on the new target alone
    // and not on the angle left by the case before.
    for (const Case& c : cases) {
        stand->UpLimit = c.upLimit;
        stand->SetTarget(c.target);
        const Vector3 e = stand->WeaponPivot->localEulerAngles();
        EXPECT_NEAR(Fix(e.x), c.pitch, 0.05f) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(Fix(e.y), c.yaw, 0.05f) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(Fix(e.z), 0, 1) << c.target.x;
    }
    // The last case left UpLimit on, so it is cleared before the direct angle call.
    stand->UpLimit = false;
    stand->SetAngle(350, 200);  // -10 and -160, clamped to -60
    EXPECT_NEAR(Fix(stand->WeaponPivot->localEulerAngles().x), -10, 0.05f);
    EXPECT_NEAR(Fix(stand->WeaponPivot->localEulerAngles().y), -60, 0.05f);
}

TEST_F(MountedWeaponTest, RotaryTowerCoversAShareOfTheAngleEachFrameAndTheGunKeepsItsHeading) {
    auto* stand = MakeStand<WeaponRotaryStand>();
    auto* tower = SceneObject::Create("tower", stand->transform());
    stand->TowerPivot = tower->transform();
    // With the pivot under the tower, the tower's turn carries the gun round.
    stand->WeaponPivot->SetParent(tower->transform(), false);
    // A frame has to run before deltaTime is read, because the expected first step is computed
    // from it.
    Engine::RunFrames(1);
    const float dt = Time::deltaTime();
    stand->SetTarget({10, 1, 0});  // 90° to the right
    // The step is the 90° still to go times dt * 2. At 60 frames a second that is 90 / 30 = 3°.
    EXPECT_NEAR(tower->transform()->eulerAngles().y, 90 * dt * 2, 0.05f);
    const Vector3 gunForward = stand->WeaponPivot->forward();
    EXPECT_NEAR(Vector3::Angle(gunForward, tower->transform()->forward()), 0, 1);
    // Taking 1/30 of the remaining angle each frame never lands exactly on 90, but after 400
    // frames the rest is far below the one degree allowed. SetTarget is repeated because each call
    // makes one step.
    for (int i = 0; i < 400; ++i) {
        Engine::RunFrames(1);
        stand->SetTarget({10, 1, 0});
    }
    EXPECT_NEAR(tower->transform()->eulerAngles().y, 90, 1);
}

TEST_F(MountedWeaponTest, RecoilKicksBackAndASecondShotRestartsFromWhereThePartIs) {
    Weapon* gun = nullptr;
    auto* stand = MakeStand<WeaponStand>(&gun);
    auto* part = SceneObject::Create("part", stand->transform());
    auto batch = std::make_unique<CreationBatch>();
    auto* recoil = stand->gameObject()->AddComponent<WeaponStandRecoil>();
    recoil->MovingPart = part->transform();
    recoil->RecoilSpeed = 10;
    recoil->ReturnSpeed = 10;
    batch.reset();
    // The event is raised by hand, so the kick is tested without firing a real shot.
    gun->ShootEvent.Invoke();
    Engine::RunFrames(3);
    const float z = part->transform()->localPosition().z;
    // At speed 10 a frame moves the part about 0.167, so passing -0.3 takes about two steps.
    EXPECT_LT(z, -0.3f);
    gun->ShootEvent.Invoke();  // restarts the kick: its first step is taken at once
    // The expected position is a single step from rest, about -0.167, and not one step beyond the
    // z reached by the first kick.
    EXPECT_NEAR(part->transform()->localPosition().z, -10 * Time::deltaTime(), 1e-3f);
    EXPECT_TRUE(Engine::RunUntil([&] { return !recoil->Kicking(); }, 120));
    EXPECT_NEAR(part->transform()->localPosition().z, 0, 1e-4f);
}

TEST_F(MountedWeaponTest, HelicopterGunFiresPacedHitScanShotsWithoutAMagazineAnimation) {
    auto* target = Target("target", {0, 0, 20}, {4, 4, 1});
    auto* o = SceneObject::Create("heli gun");
    auto* gun = o->AddComponent<WeaponHelicopterRifle>();
    gun->ShotDelay = 0.1f;
    gun->Bullets = 3;
    gun->BulletMax = 3;
    gun->WithoutReload = true;
    gun->ActionStart();
    // Sixty frames are one second, so a delay of 0.1 s gives about ten shots, with one either way
    // for frame rounding. The magazine holds three, so nine hits are possible only if it is
    // refilled while firing.
    Engine::RunFrames(60);
    gun->ActionEnd(false);
    EXPECT_GE(target->hits.size(), 9u);
    EXPECT_LE(target->hits.size(), 11u);
    EXPECT_GT(gun->Bullets, 0);
}

// The real soldier rig: a pick-up zone and a mounted gun taken with the shelter.
class MountedOnRigTest : public SoldierRigTest {
protected:
    // gtest runs the constructor before SetUp, so the ID is already in place when SetUp runs.
    MountedOnRigTest() { soldierId = "Player"; }
    Weapon* Held() const { return hub->WeaponController->SelectedWeapon.Get(); }
    // A swap takes several frames. This waits until SwapAction is empty, for at most 300 frames,
    // and the result must be asserted before the held weapon is checked.
    bool SwapDone() { return Engine::RunUntil([&] { return !hub->EquipController->SwapAction; }, 300); }
};

TEST_F(MountedOnRigTest, PickupZoneHandsItsWeaponOverOnlyToItsRecipientAndTakesItBackAfterTheShot) {
    auto* fixed = Instantiate("Rifle")->GetComponent<TemplateRifle>();
    auto batch = std::make_unique<CreationBatch>();
    auto* zone = SceneObject::Create("zone")->AddComponent<WeaponPickupPoint>();
    zone->Weapon = fixed;
    zone->DropAfterShoot = true;
    batch.reset();
    int taken = 0;
    zone->WeaponTakenEvent.AddListener([&] { ++taken; });

    auto* stranger = Instantiate("Soldier");
    // The stranger differs from the rig's soldier by this ID, and the zone must leave its
    // recipient empty for it.
    stranger->GetComponent<Humanoid>()->ID = "Enemy";
    zone->Enter(stranger);
    EXPECT_EQ(zone->Recipient(), nullptr);

    zone->Enter(hub->gameObject());
    ASSERT_TRUE(SwapDone());
    EXPECT_EQ(Held(), fixed);
    EXPECT_EQ(taken, 1);
    // The soldier may not change weapons while holding the zone's one; the permission must be back
    // once the rifle is returned.
    EXPECT_FALSE(hub->EquipController->CanSwapWeapon);
    fixed->ShootEvent.Invoke();  // one shot and it goes back
    ASSERT_TRUE(SwapDone());
    EXPECT_EQ(Held(), rifle);
    EXPECT_TRUE(hub->EquipController->CanSwapWeapon);
    // The weapon has already gone back by now, so leaving the zone must neither start another swap
    // nor raise the taken event again.
    zone->Exit(hub->gameObject());  // no further effect
    EXPECT_EQ(Held(), rifle);
    EXPECT_EQ(taken, 1);
}

TEST_F(MountedOnRigTest, EnteringAShelterWithAStandTakesItsGunAndLeavingGivesThePreviousOneBack) {
    auto* point = SceneObject::Create("post");
    point->transform()->SetPosition({0, 0, 2});
    auto* shelter = point->AddComponent<Shelter>();
    shelter->Type = Shelter::ShelterType::Stay;
    // The stand is a child of the shelter's object, and nothing else in this test ties the two
    // together.
    auto* standObject = SceneObject::Create("stand", point->transform());
    auto* pivot = SceneObject::Create("pivot", standObject->transform());
    pivot->transform()->SetLocalPosition({0, 1.2f, 0.5f});
    auto* mg = Instantiate("Rifle", pivot->transform())->GetComponent<TemplateRifle>();
    auto* stand = standObject->AddComponent<WeaponStand>();
    stand->WeaponPivot = pivot->transform();
    stand->Target = mg;
    // No batch is open here, so Awake is called by hand after the pivot and the target have been
    // set.
    stand->Awake();
    hub->CombatController->AutoUseWeaponStand = true;

    auto* setter = hub->gameObject()->AddComponent<HumanoidShelterSetter>();
    setter->Target = hub;
    setter->Shelter = shelter;
    setter->ApplyPosition = true;
    setter->Set();
    ASSERT_TRUE(Engine::RunUntil([&] { return hub->CombatController->IsReady; }, 300));
    EXPECT_EQ(Held(), mg);
    EXPECT_EQ(hub->CombatController->CurrentWeaponStand(), stand);
    EXPECT_FALSE(hub->EquipController->CanSwapWeapon);
    EXPECT_EQ(mg->transform()->parent(), pivot->transform()) << "the stand's gun stays on its mount";

    // The aim turns the stand.
    auto* look = SceneObject::Create("look");
    // The pivot is at (0, 1.2, 2.5), so this point is 5 aside and 9.5 ahead at the same height,
    // about 28° to the right. Two frames need only bring the stand past 5°.
    look->transform()->SetPosition({5, 1.2f, 12});
    hub->IK->LookAtPoint = look->transform();
    Engine::RunFrames(2);
    EXPECT_GT(WeaponStand::FixAngle(pivot->transform()->localEulerAngles().y), 5);

    hub->CombatController->ExitShelter();
    ASSERT_TRUE(SwapDone());
    EXPECT_EQ(Held(), rifle);
    EXPECT_TRUE(hub->EquipController->CanSwapWeapon);
    EXPECT_EQ(hub->CombatController->CurrentWeaponStand(), nullptr);
}
