/*
 * Drives a complete soldier through simulated frames and checks how movement, cover, aiming,
 * weapon switches, reloads and throws wait for each other. SetUp bakes a floor, hangs two weapons
 * in slots 0 and 1 and puts the first in the hand. A test then sets an input flag or calls a
 * controller and steps the engine until a condition holds or the frame limit runs out. Order is
 * proved in two ways: listeners note the events as they come, and flags such as movedEarly are set
 * inside the wait condition when a forbidden mix of states shows up on the way.
 */
#include <string>
#include <vector>

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidMotionNav.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Inventory.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "characters/WeaponLayersHandler.h"
#include "characters/builder/HumanoidContract.h"
#include "content/templates/TemplateRifle.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimatorValidator.h"
#include "support/EngineFixture.h"
#include "platform/navigation/Navigation.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "combat/damage/IHealth.h"
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponThrow.h"
#include "combat/weapons/WeaponHDReload.h"
#include "platform/audio/Audio.h"

namespace {
// Plain pointers into the scene, filled by SetUp. Both rifle and pistol are instances of the
// "Rifle" template, so the pistol is simply a second weapon with the same settings.
struct Soldier {
    Humanoid* hub;
    Animator* animator;
    TemplateRifle* rifle;
    TemplateRifle* pistol;
};

// A grenade that counts its trigger calls and is released by the "Throw" event of the throw clip.
class TestGrenade : public Weapon, public IWeaponIK, public IWeaponThrow {
public:
    int starts = 0, presses = 0, ends = 0, throws = 0;
    // IsShooting stays true after the trigger is let go, since OnActionEnd does not touch it.
    // Throw is what clears it, so the weapon counts as shooting until the grenade has left the
    // hand.
    void OnActionStart() override {
        ++starts;
        IsShooting = true;
        ShootEvent.Invoke();
    }
    void OnActionPress() override { ++presses; }
    void OnActionEnd(bool) override { ++ends; }
    void Throw() override {
        ++throws;
        SetThrowed(true);
        IsShooting = false;
    }
    // Clears the flag that Throw sets. The throw test reads Throwed() as false at its end to prove
    // that this call came.
    void ThrowReset() override { SetThrowed(false); }
};

// The grenade gets a shoot point and a right-hand point as its own children; no offset is given to
// either.
TestGrenade* MakeGrenade() {
    auto* o = SceneObject::Create("Grenade");
    auto* g = o->AddComponent<TestGrenade>();
    g->Key = "Weapon_Grenade";
    g->Type = Weapon::WeaponType::Throwing;
    auto point = [&](const char* name) {
        auto* p = SceneObject::Create(name, o->transform());
        return p->transform();
    };
    g->SetShootPoint(point("ShootPoint"));
    g->SetRightHandPoint(point("RightHandPoint"));
    return g;
}

// Puts the way point and its shelter on one object, so both share position and yaw. The yaw is the
// facing the soldier is expected to take up on arrival.
WayPoint* MakePoint(const std::string& name, Vector3 at, Shelter::ShelterType type, float yaw = 0) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->transform()->SetEulerAngles({0, yaw, 0});
    auto* wp = o->AddComponent<WayPoint>();
    auto* s = o->AddComponent<Shelter>();
    s->Type = type;
    s->Direction = Shelter::DirectionType::Left;
    return wp;
}
}  // namespace

class RigTest : public EngineTest {
protected:
    Soldier s{};
    void SetUp() override {
        EngineTest::SetUp();
        // Centred at y = -0.5 with a height of 1, the box has its top at y = 0, the height of the
        // way points. It is baked first so that the floor exists from the soldier's first frame.
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {40, 1, 40}}});
        SceneObject* o = Instantiate("Soldier");
        ASSERT_NE(o, nullptr);
        s.hub = o->GetComponent<Humanoid>();
        s.animator = s.hub->Animation->GetAnimator.Get();
        s.rifle = Instantiate("Rifle")->GetComponent<TemplateRifle>();
        s.pistol = Instantiate("Rifle")->GetComponent<TemplateRifle>();
        Inventory* inv = s.hub->EquipController->Inventory.Get();
        inv->SetToSlot(0, s.rifle, true);
        inv->SetToSlot(1, s.pistol, true);
        // Weapons are picked by slot index, so slot 0 has to be filled before this call.
        s.hub->EquipController->ForceSelectWeapon(0);
        Engine::RunFrames(2);
    }
    // Teleports instead of walking, which keeps the approach out of tests that only need a soldier
    // in cover. A failed ASSERT in a helper returns from the helper alone: the test is marked as
    // failed, but its body goes on.
    void TakeCover(WayPoint* wp) {
        s.hub->GoTeleport(wp);
        ASSERT_TRUE(Engine::RunUntil([&] { return s.hub->CombatController->IsReady; }, 120));
    }
    // Needs a soldier already in cover. LookOut is left on, so the soldier stays leaned out until
    // the test clears it.
    void LeanOutAndAim() {
        s.hub->Input->LookOut = true;
        ASSERT_TRUE(Engine::RunUntil([&] { return s.hub->WeaponController->IsAimed(); }, 300));
    }
};

TEST_F(RigTest, TheControllerMeetsTheCharacterContract) {
    // What the rig plays, and the player's revival on top of it.
    AnimatorContract contract = HumanoidAnimatorContract();
    contract.states.push_back({"Revival", 0});
    auto controller = AnimatorController::Load("Humanoid");
    ASSERT_NE(controller, nullptr);
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // mismatches themselves.
    EXPECT_EQ(AnimatorValidator::Check(*controller, contract), std::vector<std::string>{});
}

TEST_F(RigTest, AWalkFromCoverToCoverMovesArrivesAndSettles) {
    WayPoint* a = MakePoint("A", {0, 0, 0}, Shelter::ShelterType::Stay);
    WayPoint* b = MakePoint("B", {6, 0, 4}, Shelter::ShelterType::Sit, 90);
    std::vector<std::string> order;
    HumanoidMotion* motion = s.hub->Motion.Get();
    // The three listeners write into one list, which keeps the order between different events and
    // also shows a repeated one.
    motion->MoveEvent.AddListener([&] { order.push_back("move"); });
    motion->DestinationEvent.AddListener([&] { order.push_back("arrive"); });
    motion->TeleportEvent.AddListener([&] { order.push_back("teleport"); });
    int entered = 0;
    b->ChildShelter->EnterEvent.AddListener([&](SceneObject*) { ++entered; });
    // The listeners are in place before this teleport, so it has to appear as the first entry of
    // the list.
    TakeCover(a);
    EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Stay"));

    s.hub->GoTo(b);
    ASSERT_TRUE(Engine::RunUntil([&] { return s.hub->Motion->IsMoving; }, 120));
    // Once the walk is under way the soldier no longer counts as being in the cover it left.
    EXPECT_FALSE(s.hub->CombatController->IsEntered);
    ASSERT_TRUE(Engine::RunUntil([&] { return s.hub->CombatController->IsReady; }, 900));
    EXPECT_EQ(order, (std::vector<std::string>{"teleport", "move", "arrive"}));
    EXPECT_LT((s.hub->transform()->position() - b->transform()->position()).magnitude(), 0.3f);
    EXPECT_EQ(s.hub->CombatController->TargetShelter.Get(), b->ChildShelter.Get());
    // The animator gets the shelter type as a number; the Sit type of point B arrives as 1.
    EXPECT_EQ(s.animator->GetInteger("ShelterType"), 1);
    EXPECT_TRUE(s.hub->CombatController->ShelterValuesIsReady());
    EXPECT_EQ(entered, 1);
    // Half a second more for the blend into the sitting pose and the turn to the point's yaw of 90
    // degrees, both compared below.
    Engine::RunFrames(30);
    EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Sit"));
    EXPECT_LT(Quaternion::Angle(s.hub->transform()->rotation(), b->transform()->rotation()), 1.0f);
}

TEST_F(RigTest, TwoGoToInOneFrameWalkOnlyToTheSecond) {
    TakeCover(MakePoint("A", {0, 0, 0}, Shelter::ShelterType::Stay));
    WayPoint* first = MakePoint("First", {-6, 0, 0}, Shelter::ShelterType::Empty);
    WayPoint* second = MakePoint("Second", {6, 0, 0}, Shelter::ShelterType::Empty);
    s.hub->WeaponController->Reload();  // holds the first go-to back
    s.hub->GoTo(first);
    s.hub->GoTo(second);
    ASSERT_TRUE(Engine::RunUntil([&] { return s.hub->Motion->IsMoving; }, 300));
    EXPECT_EQ(s.hub->Motion->Target.Get(), second);
    // Target is part of the condition so that an arrival at the first point cannot end the wait.
    ASSERT_TRUE(Engine::RunUntil([&] { return s.hub->Motion->Target.Get() == second && s.hub->Motion->IsDestination &&
                                              s.hub->CombatController->IsReady; },
                                 900));
    // The points lie at x = 6 and x = -6, so x > 5 rules out the first one and leaves room for a
    // stop slightly short of the second.
    EXPECT_GT(s.hub->transform()->position().x, 5.0f);
}

TEST_F(RigTest, GoToWhileReloadingWaitsForTheReloadEnd) {
    TakeCover(MakePoint("A", {0, 0, 0}, Shelter::ShelterType::Stay));
    s.rifle->SetBullets(5);
    s.hub->WeaponController->Reload();
    ASSERT_TRUE(s.hub->WeaponController->IsReloading);
    int ended = 0;
    s.hub->WeaponController->EndReloadEvent.AddListener([&] { ++ended; });
    s.hub->GoTo(MakePoint("B", {5, 0, 0}, Shelter::ShelterType::Empty));
    bool movedEarly = false;
    // The condition doubles as a probe that runs while the wait lasts. The result of the wait is
    // not needed: without a finished reload the count of EndReloadEvent below would not be 1.
    Engine::RunUntil([&] {
        if (s.hub->WeaponController->IsReloading && s.hub->Motion->IsMoving) movedEarly = true;
        return !s.hub->WeaponController->IsReloading;
    }, 300);
    EXPECT_FALSE(movedEarly);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(s.rifle->Bullets(), 30);
    // The go-to was held back, not dropped: it has to start by itself after the reload.
    EXPECT_TRUE(Engine::RunUntil([&] { return s.hub->Motion->IsMoving; }, 120));
}

TEST_F(RigTest, LeanOutSettlesBeforeIsLookOutAndHidesOnRelease) {
    TakeCover(MakePoint("A", {0, 0, 0}, Shelter::ShelterType::Stay));
    LookOutController* look = s.hub->CombatController->LookOut.Get();
    std::vector<bool> events;
    look->LookOutEvent.AddListener([&](bool v) { events.push_back(v); });
    s.hub->Input->LookOut = true;
    bool earlyOut = false;
    // The leaned-out soldier plays Idle on layer 0. IsLookOut may only turn true when that state
    // is reached and no blend is running; seeing it sooner sets earlyOut.
    ASSERT_TRUE(Engine::RunUntil([&] {
        if (look->IsLookOut && (s.animator->IsInTransition(0) ||
                                s.animator->GetCurrentAnimatorStateInfo(0).shortNameHash != Animator::StringToHash("Idle")))
            earlyOut = true;
        return look->IsLookOut;
    }, 200));
    EXPECT_FALSE(earlyOut);
    EXPECT_EQ(look->LookOutValue, 1.0f);
    s.hub->Input->LookOut = false;
    // One frame after the release IsLookOut is already false, while LookOutValue and the
    // transition may take more frames to run back to rest.
    Engine::Step();
    EXPECT_FALSE(look->IsLookOut);
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    ASSERT_TRUE(Engine::RunUntil([&] { return look->LookOutValue == 0 && !look->IsTransition; }, 200));
}

TEST_F(RigTest, AtFullAimTheMuzzlePointsAtTheAimPoint) {
    TakeCover(MakePoint("A", {0, 0, 0}, Shelter::ShelterType::Stay));
    // The target lies to the side and above, so the aim needs both a turn and a tilt. From the
    // cover at the origin the turn is about 20 degrees (3 across, 8 ahead).
    s.hub->IK->LookAtPoint->SetPosition({3, 2.5f, 8});
    LeanOutAndAim();
    Engine::Step();
    Transform* muzzle = s.rifle->ShootPoint();
    // Measured from the muzzle, since the line of the barrel is what has to hit. At a distance of
    // about 8.5 units, one degree is a miss of roughly 0.15 units.
    Vector3 toTarget = s.hub->IK->LookAtPoint->position() - muzzle->position();
    EXPECT_LT(Vector3::Angle(muzzle->forward(), toTarget), 1.0f);
}

TEST_F(RigTest, TheGunGetsTheTriggerOnlyLeanedOutAimedAndNotReloading) {
    TakeCover(MakePoint("A", {0, 0, 0}, Shelter::ShelterType::Stay));
    // The trigger is held in cover and stays held while the soldier leans out, so the first start
    // comes from the conditions being met and not from a new press.
    s.hub->Input->Shooting = true;
    Engine::RunFrames(10);
    EXPECT_EQ(s.rifle->starts, 0);
    LeanOutAndAim();
    Engine::Step();
    EXPECT_EQ(s.rifle->starts, 1);
    Engine::RunFrames(3);
    EXPECT_GE(s.rifle->presses, 2);
    // Cancelled while the trigger is still held, so the end reaches the rifle as a cancelled one.
    s.hub->WeaponController->CancelMainAction();
    s.hub->Input->Shooting = false;
    Engine::Step();
    EXPECT_EQ(s.rifle->canceledEnds, 1);

    // Reloading closes the gate even with ShootInAnyState.
    s.hub->WeaponController->ShootInAnyState = true;
    // Back in cover, only ShootInAnyState would let the gun fire. The count staying at 1 is
    // therefore due to the reload alone.
    s.hub->Input->LookOut = false;
    s.rifle->SetBullets(3);
    s.hub->WeaponController->Reload();
    s.hub->Input->Shooting = true;
    Engine::RunFrames(5);
    EXPECT_EQ(s.rifle->starts, 1);
    ASSERT_TRUE(Engine::RunUntil([&] { return !s.hub->WeaponController->IsReloading; }, 300));
    EXPECT_EQ(s.rifle->Bullets(), 30);
    Engine::Step();
    // The trigger was never let go, so the second start follows on the first frame after the
    // reload.
    EXPECT_EQ(s.rifle->starts, 2);
}

TEST_F(RigTest, ASwitchTakesHideGripAndEquipTimeAndRefusalsChangeNothing) {
    HumanoidEquipController* equip = s.hub->EquipController.Get();
    EXPECT_EQ(equip->SelectedSlot, 0);
    EXPECT_FALSE(equip->SelectWeapon(0));  // already held
    EXPECT_FALSE(equip->SelectWeapon(3));  // empty slot
    EXPECT_FALSE(equip->SelectWeapon(7));
    equip->CanSwapWeapon = false;
    EXPECT_FALSE(equip->SelectWeapon(1));
    equip->CanSwapWeapon = true;
    float start = Time::time();
    ASSERT_TRUE(equip->SelectWeapon(1));
    // A running switch blocks a go-to, and this holds from the moment SelectWeapon returns.
    EXPECT_TRUE(s.hub->CanGoTo() == false);
    ASSERT_TRUE(Engine::RunUntil([&] { return !equip->SwapAction; }, 200));
    float took = Time::time() - start;
    // The three phases add up to 1.0 second. The tolerance of 0.05 allows three frames of one
    // sixtieth.
    EXPECT_NEAR(took, 0.4f + 0.3f + 0.3f, 0.05f);  // rifle layer: hide + grip + equip
    EXPECT_EQ(equip->SelectedSlot, 1);
    EXPECT_EQ(equip->LastSelectedSlot, 0);
    EXPECT_EQ(s.hub->WeaponController->SelectedWeapon.Get(), s.pistol);
    // The rifle came from slot 0 and has to hang on that slot's point again, not stay in the hand.
    EXPECT_EQ(s.rifle->transform()->parent()->gameObject()->name, "Slot.Back");
}

TEST_F(RigTest, TheWeaponIsDroppedOnceAtDeath) {
    HumanoidEquipController* equip = s.hub->EquipController.Get();
    // A probability of 100 takes chance out of the test.
    equip->DropOnDeadProbability = 100;
    IHealth* health = s.hub->Health();
    ASSERT_NE(health, nullptr);
    int hides = 0;
    equip->HideEvent.AddListener([&] { ++hides; });
    // No frame runs between this call and the checks, so the drop has to happen inside SetHealth.
    health->SetHealth(0);
    EXPECT_TRUE(equip->DroppedOnDeath());
    EXPECT_EQ(s.hub->WeaponController->SelectedWeapon.Get(), nullptr);
    EXPECT_FALSE(s.rifle->GetComponent<Rigidbody>()->isKinematic());
    // The body is no longer kinematic and already moves upwards. No physics step has run yet, so
    // gravity has taken nothing from the speed.
    EXPECT_GT(s.rifle->GetComponent<Rigidbody>()->velocity().y, 2.9f);
    // Setting zero health on a dead soldier again must not hide or drop anything a second time.
    health->SetHealth(0);
    health->SetHealth(0);
    EXPECT_EQ(hides, 1);
}

TEST_F(RigTest, OnHitSetsTheTypeAndFiresTheTrigger) {
    // The hit type and the layer weight are set within the call itself. The trigger needs an
    // animator update, hence the step before the state is read.
    s.hub->Animation->OnHit(1);
    EXPECT_EQ(s.animator->GetFloat("HitType"), 1.0f);
    EXPECT_FLOAT_EQ(s.animator->GetLayerWeight(1), 0.825f);
    Engine::Step();
    // After one frame the layer may still be blending towards Hit or already be in it, so both the
    // current and the next state count.
    EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(1).shortNameHash == Animator::StringToHash("Hit") ||
                  s.animator->GetNextAnimatorStateInfo(1).shortNameHash == Animator::StringToHash("Hit"),
              true);
}

TEST_F(RigTest, GoToDuringAThrowWaitsForTheThrowAndTheSwitchBackToTheGun) {
    TakeCover(MakePoint("A", {0, 0, 0}, Shelter::ShelterType::Stay));
    HumanoidEquipController* equip = s.hub->EquipController.Get();
    HumanoidWeaponsController* weapons = s.hub->WeaponController.Get();
    TestGrenade* grenade = MakeGrenade();
    // SetUp fills slots 0 and 1, so slot 2 is used for the grenade.
    equip->Inventory->SetToSlot(2, grenade, true);
    ASSERT_TRUE(equip->SelectWeapon(2));
    ASSERT_TRUE(Engine::RunUntil([&] { return !equip->SwapAction; }, 200));
    ASSERT_EQ(weapons->SelectedWeapon.Get(), grenade);
    ASSERT_TRUE(weapons->HideAfterThrowEnabled);

    // A throwable gets the trigger at once: no lean-out, no aim.
    s.hub->Input->Shooting = true;
    Engine::Step();
    EXPECT_FALSE(weapons->IsAimed());
    EXPECT_EQ(grenade->starts, 1);
    Engine::RunFrames(2);
    EXPECT_GE(grenade->presses, 1);
    s.hub->Input->Shooting = false;
    Engine::Step();
    EXPECT_EQ(grenade->ends, 1);

    WeaponLayersHandler* layer = weapons->ShootingLayer();
    // The trigger has been released, but the throw clip goes on. Waiting for the Shoot state makes
    // sure that the go-to arrives in the middle of the throw.
    ASSERT_TRUE(Engine::RunUntil([&] { return layer->State == WeaponLayersHandler::LayerState::Shoot; }, 60));
    s.hub->GoTo(MakePoint("B", {5, 0, 0}, Shelter::ShelterType::Empty));
    bool movedEarly = false;
    // Moving counts as too early while the layer is still in Shoot, while a switch is running, or
    // while anything but the rifle is in the hand.
    ASSERT_TRUE(Engine::RunUntil([&] {
        if (s.hub->Motion->IsMoving &&
            (layer->State == WeaponLayersHandler::LayerState::Shoot || equip->SwapAction ||
             weapons->SelectedWeapon.Get() != s.rifle))
            movedEarly = true;
        return s.hub->Motion->IsMoving;
    }, 600));
    EXPECT_FALSE(movedEarly);
    EXPECT_EQ(grenade->throws, 1);
    EXPECT_FALSE(grenade->Throwed());
    EXPECT_EQ(weapons->SelectedWeapon.Get(), s.rifle);
    EXPECT_EQ(equip->SelectedSlot, 0);
}

TEST_F(RigTest, AShellByShellReloadRunsOneCycleForEachMissingShell) {
    TakeCover(MakePoint("A", {0, 0, 0}, Shelter::ShelterType::Stay));
    // With single reload off, each cycle loads one shell: from 2 to 8 takes six cycles.
    s.rifle->SetSingleReload(false);
    s.rifle->SetBulletMax(8);
    s.rifle->SetBullets(2);
    HumanoidWeaponsController* weapons = s.hub->WeaponController.Get();
    int started = 0, ended = 0;
    std::vector<int> bulletsAtEnd;
    weapons->StartReloadEvent.AddListener([&] { ++started; });
    weapons->EndReloadEvent.AddListener([&] {
        ++ended;
        // Read inside the listener, so the shell must already be counted when the event is raised.
        // The values therefore run from 3 to 8 and not from 2 to 7.
        bulletsAtEnd.push_back(s.rifle->Bullets());
    });
    weapons->Reload();
    // IsReloading has to stay true between two cycles, or this wait would end after the first
    // shell. The limit is 20 seconds.
    ASSERT_TRUE(Engine::RunUntil([&] { return !weapons->IsReloading; }, 60 * 20));
    EXPECT_EQ(s.rifle->Bullets(), 8);
    EXPECT_EQ(started, 6);
    EXPECT_EQ(ended, 6);
    EXPECT_EQ(bulletsAtEnd, (std::vector<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(s.animator->GetBool("ExitReloadLock"));
    WeaponLayersHandler* layer = weapons->ShootingLayer();
    EXPECT_TRUE(Engine::RunUntil([&] { return layer->State == WeaponLayersHandler::LayerState::Idle; }, 120));
    // Two more seconds give an unwanted seventh cycle the time to show.
    Engine::RunFrames(120);
    EXPECT_EQ(ended, 6);
    EXPECT_EQ(layer->State, WeaponLayersHandler::LayerState::Idle);
}

TEST_F(RigTest, ASwitchSoundsTheHolsterAtOnceAndTheDrawOnTheGrip) {
    AudioDevice::UseRecorder();
    // Drops whatever was recorded before, so the count below belongs to this switch alone.
    AudioDevice::ClearRecords();
    HumanoidEquipController* equip = s.hub->EquipController.Get();
    equip->EquipAudio = s.hub->gameObject()->AddComponent<AudioSource>();
    equip->EquipAudio->playOnAwake = false;
    equip->HideSound = AudioClips::Beep("holster", 300, 0.1f);
    equip->ShowSound = AudioClips::Beep("draw", 500, 0.1f);
    auto heard = [] {
        std::vector<std::pair<std::string, float>> out;
        for (const AudioRecord& r : AudioDevice::Records()) out.emplace_back(r.clip, r.time);
        return out;
    };
    // The times of the records are compared with the unscaled clock.
    const float start = Time::unscaledTime();
    ASSERT_TRUE(equip->SelectWeapon(1));
    ASSERT_TRUE(Engine::RunUntil([&] { return !equip->SwapAction; }, 200));
    const auto sounds = heard();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].first, "holster");
    EXPECT_NEAR(sounds[0].second - start, 0, 0.05f);
    EXPECT_EQ(sounds[1].first, "draw");
    // The draw is due at 0.7 seconds, when the new weapon is gripped, and so before the equip
    // phase ends at 1.0.
    EXPECT_NEAR(sounds[1].second - start, 0.4f + 0.3f, 0.05f);  // rifle layer: hide, then grip

    // No source: the switch runs silent.
    equip->EquipAudio = nullptr;
    ASSERT_TRUE(equip->SelectWeapon(0));
    ASSERT_TRUE(Engine::RunUntil([&] { return !equip->SwapAction; }, 200));
    // Still the two records of the first switch: the second one finished without adding any.
    EXPECT_EQ(heard().size(), 2u);
}

TEST_F(RigTest, TheMagazineLeavesWithTheReloadHandAndIsBackInAfterAReloadOrASwitch) {
    TakeCover(MakePoint("A", {0, 0, 0}, Shelter::ShelterType::Stay));
    Transform* magazine = SceneObject::Create("Magazine", s.rifle->transform())->transform();
    // An offset other than zero, so that a magazine put back at the rifle's origin would be
    // noticed.
    magazine->SetLocalPosition({0, -0.1f, 0.2f});
    WeaponHDReload* hd = nullptr;
    {
        // The batch holds back the component's creation until Magazine is set; the magazine
        // already sits in its place by then.
        CreationBatch batch;
        hd = s.rifle->gameObject()->AddComponent<WeaponHDReload>();
        hd->Magazine = magazine;
    }
    HumanoidWeaponsController* weapons = s.hub->WeaponController.Get();
    Transform* hand = weapons->ReloadHandPoint.Get();
    ASSERT_NE(hand, nullptr);
    s.rifle->SetBullets(0);
    weapons->Reload();
    ASSERT_TRUE(Engine::RunUntil([&] { return hd->Attached(); }, 120));
    // One more frame lets the magazine follow the hand before the two positions are compared.
    Engine::RunFrames(1);
    EXPECT_LT((magazine->position() - hand->position()).magnitude(), 1e-3f);
    ASSERT_TRUE(Engine::RunUntil([&] { return !weapons->IsReloading; }, 600));
    EXPECT_FALSE(hd->Attached());
    // Compared exactly: the magazine gets its old local position back and not one that drifted on
    // the way through the hand.
    EXPECT_EQ(magazine->localPosition(), Vector3(0, -0.1f, 0.2f));

    // A reload cut short by a switch puts the magazine back as well.
    s.rifle->SetBullets(0);
    weapons->Reload();
    ASSERT_TRUE(Engine::RunUntil([&] { return hd->Attached(); }, 120));
    // The switch comes while the magazine is in the hand, so the normal end of the reload cannot
    // be what brings it back.
    s.hub->EquipController->ForceSelectWeapon(1);
    Engine::RunFrames(1);
    EXPECT_FALSE(hd->Attached());
    EXPECT_EQ(magazine->localPosition(), Vector3(0, -0.1f, 0.2f));
}
