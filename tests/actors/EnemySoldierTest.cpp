// The soldier brain on the real rig: walk to cover, the combat cycle, bursts, reloads, grenades, death.
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/targets/ForBotShootTarget.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/enemies/SimpleBot.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidBodyPart.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Inventory.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "characters/HumanoidMotion.h"
#include "combat/effects/FootstepsSound.h"
#include "combat/weapons/Weapon_BotGrenade.h"
#include "combat/weapons/Weapon.h"
#include "content/templates/TemplateRifle.h"
#include "levels/ConditionsController.h"
#include "platform/audio/Audio.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {
// The soldier's grenade, thrown on release instead of on the throw animation, and counting its blasts.
class TestGrenade : public Weapon_BotGrenade {
public:
    TestGrenade() { Type = WeaponType::Throwing; }
    int throws = 0;
    // Static, so the count outlives a grenade that is destroyed together with its soldier. It is
    // also shared between tests, so a test that reads it has to zero it first.
    static inline int explodedInHand = 0;
    // A cancelled action must not count as a throw. A completed one goes straight to Throw(), so
    // the tests that use this class need no animation event.
    void OnActionEnd(bool canceled) override {
        if (!canceled) Throw();
    }
    void Throw() override {
        ++throws;
        // As the real throw: the grenade stops leaning its holder out.
        SetManualLookOutState(false);
        SetLookOutLock(false);
        // The base Throw() is not called, so the flag has to be set here. Without it nothing in
        // this override would mark the grenade as gone from the hand.
        SetThrowed(true);
    }
    // Counts and does nothing else, since the base is not called. The test on dying with a cocked
    // grenade still expects the object to be gone a frame later, so its removal must not depend on
    // this method.
    void ExplodeInHand() override { ++explodedInHand; }
};

// Puts the WayPoint and its Shelter on one object and returns the WayPoint, which serves both as a
// teleport goal and as the soldier's TargetPoint. The yaw is in degrees.
WayPoint* MakePoint(const std::string& name, Vector3 at, Shelter::ShelterType type, float yaw = 0) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->transform()->SetEulerAngles({0, yaw, 0});
    auto* wp = o->AddComponent<WayPoint>();
    o->AddComponent<Shelter>()->Type = type;
    return wp;
}

// One pull of the trigger, in frames counted from the start of the recording. An end of -1 means
// that the trigger was still held when the recording stopped.
struct Press {
    int start, end;  // frames
};
}  // namespace

// The pointers are borrowed from the scene and stay null until MakePlayer() or MakeEnemy() fills
// them. At most one of grenade and realGrenade is set by a call, depending on the kind of grenade
// asked for.
class EnemySoldierTest : public ActorsTest {
protected:
    SimpleBot* bot = nullptr;
    Humanoid* hub = nullptr;
    Humanoid* player = nullptr;
    TemplateRifle* gun = nullptr;
    TestGrenade* grenade = nullptr;
    Weapon_BotGrenade* realGrenade = nullptr;

    void SetUp() override {
        ActorsTest::SetUp();
        // A fixed seed makes the random draws repeat from run to run, which the timing checks on
        // bursts and holds rely on.
        Random::InitState(7);
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {40, 1, 40}}});
    }

    // A player in cover at +z, hidden unless it leans out.
    void MakePlayer() {
        SceneObject* p = Instantiate("Soldier");
        player = p->GetComponent<Humanoid>();
        auto* rifle = Instantiate("Rifle")->GetComponent<TemplateRifle>();
        player->EquipController->Inventory->SetToSlot(0, rifle, true);
        // Selects by slot number, so the rifle has to be in slot 0 before this call.
        player->EquipController->ForceSelectWeapon(0);
        SceneObject::Create("AimPoint", p->transform())->AddComponent<ForBotShootTarget>();
        // Teleporting puts the player in its cover without a walk. The yaw of 180 turns the point
        // from +z back toward the origin, where the enemy comes from.
        player->GoTeleport(MakePoint("PlayerCover", {0, 0, 10}, Shelter::ShelterType::Stay, 180));
    }

    // An enemy that walks from the origin to a Stay cover; its gun counts shots but never empties.
    void MakeEnemy(bool withGrenade = false, bool real = false) {
        SceneObject* e = Instantiate("EnemySoldier");
        ASSERT_NE(e, nullptr);
        bot = e->GetComponent<SimpleBot>();
        hub = bot->Controlled.Get();
        // The template's own rifle is removed at once, not at the end of the frame, so that the
        // Rifle created next is the gun the soldier takes up and the one whose counters the tests
        // read.
        for (Transform* c : e->transform()->children())
            if (c->gameObject()->name == "BotRifle") DestroyImmediate(c->gameObject());
        gun = Instantiate("Rifle", e->transform())->GetComponent<TemplateRifle>();
        if (withGrenade) {
            auto* holder = SceneObject::Create("Grenades", e->transform());
            auto* o = SceneObject::Create("Grenade", holder->transform());
            // Either the real grenade, which waits for its animation event, or the counting one.
            // The other pointer stays null, so a test must use the one that matches its arguments.
            if (real) realGrenade = o->AddComponent<Weapon_BotGrenade>();
            else grenade = o->AddComponent<TestGrenade>();
        }
        bot->TargetPoint = MakePoint("EnemyCover", {2, 0, 0}, Shelter::ShelterType::Stay);
        // The four times add up to 0.2 + 1.0 + 0.2 + 0.5 = 1.9 s, plus the leaning itself. The
        // waits of 600 frames, 10 s at 60 frames a second, therefore leave room for several
        // cycles.
        bot->BeforeShootDelay = 0.2f;
        bot->ShootDuration = 1.0f;
        bot->AfterShootDelay = 0.2f;
        bot->ShelterDuration = 0.5f;
    }

    // Runs up to 900 frames, 15 s, until the soldier has entered its cover. ASSERT macros cannot
    // be used in a function that returns a value, so a timeout is reported with ADD_FAILURE and
    // the caller stops the test by asserting the result.
    bool InCover() {
        bool ok = Engine::RunUntil([&] { return hub->CombatController->IsEntered; }, 900);
        if (!ok)
            ADD_FAILURE() << "target " << (hub->Motion->Target.Get() != nullptr) << " moving " << hub->Motion->IsMoving
                          << " dest " << hub->Motion->IsDestination << " x " << hub->transform()->position().x
                          << " playing " << bot->IsPlaying() << " going " << hub->IsGoing()
                          << " canGo " << hub->CanGoTo();
        return ok;
    }

    // Trigger presses of the enemy over n frames.
    std::vector<Press> RecordPresses(int frames) {
        std::vector<Press> out;
        // Starting from the present state means that a trigger already held is not taken for a new
        // press. Its release is then dropped by the check for an empty list below, so the first
        // entry is a press that began inside the recording.
        bool last = hub->Input->Shooting;
        for (int f = 0; f < frames; ++f) {
            Engine::RunFrames(1);
            bool now = hub->Input->Shooting;
            if (now && !last) out.push_back({f, -1});
            // Closes the latest press at the first frame that reads released. A trigger seen down
            // at frames 4 and 5 and up at 6 gives {4, 6}, a hold of two frames.
            if (!now && last && !out.empty()) out.back().end = f;
            last = now;
        }
        return out;
    }
};

TEST_F(EnemySoldierTest, WalksToCoverThenLeansOutOnlyForItsCycles) {
    MakePlayer();
    MakeEnemy();
    ASSERT_TRUE(InCover());
    EXPECT_EQ(hub->Motion->Target.Get(), bot->TargetPoint.Get());
    EXPECT_EQ(hub->EquipController->SelectedWeapon(), gun);
    EXPECT_EQ(bot->FirstWeapon(), gun);
    // The two waits fix the order: the soldier leans out first and pulls the trigger afterwards.
    // Waiting for the shot alone would not show that the lean had been asked for.
    ASSERT_TRUE(Engine::RunUntil([&] { return hub->Input->LookOut; }, 120));
    ASSERT_TRUE(Engine::RunUntil([&] { return hub->Input->Shooting; }, 600));
    // Shots only once fully out, and the soldier ducks again behind its Stay cover.
    EXPECT_TRUE(hub->CombatController->LookOut->IsLookOut);
    ASSERT_TRUE(Engine::RunUntil([&] { return !hub->Input->LookOut; }, 600));
    EXPECT_FALSE(hub->Input->Shooting);
}

TEST_F(EnemySoldierTest, FiresInShortBurstsWhileThePlayerHides) {
    MakePlayer();
    MakeEnemy();
    ASSERT_TRUE(InCover());
    ASSERT_TRUE(Engine::RunUntil([&] { return hub->Input->Shooting; }, 600));
    // The short bursts belong to a hidden player. If it were leaning out, the soldier would hold
    // the trigger for the whole phase, as the next test shows.
    ASSERT_FALSE(player->CombatController->LookOut->IsLookOut);
    std::vector<Press> presses = RecordPresses(90);  // 1.5 s: one firing phase of about ShootDuration
    ASSERT_GE(presses.size(), 3u);
    const float dt = 1.0f / 60;
    // Stops one short of the end, because the last press has no following press to measure a pause
    // to and may still have an end of -1.
    for (size_t i = 0; i + 1 < presses.size(); ++i) {
        ASSERT_GE(presses[i].end, 0);
        float held = (presses[i].end - presses[i].start) * dt;
        float pause = (presses[i + 1].start - presses[i].end) * dt;
        // A hold of 0.02 to 0.03 s is 1.2 to 1.8 frames, so sampling once a frame sees it as one
        // or two frames. The margin of one frame on both sides lets these through and rejects
        // three frames, 0.05 s.
        EXPECT_GE(held, 0.02f - dt);
        EXPECT_LE(held, 0.03f + dt);
        // The pause of 0.15 to 0.25 s is 9 to 15 frames. The upper bound gets two frames of slack,
        // since both the release and the next press can be noticed late.
        EXPECT_GE(pause, 0.15f - dt);
        EXPECT_LE(pause, 0.25f + 2 * dt);
    }
}

TEST_F(EnemySoldierTest, HoldsTheTriggerOnceWhileThePlayerIsOut) {
    MakePlayer();
    MakeEnemy();
    ASSERT_TRUE(InCover());
    player->Input->LookOut = true;
    ASSERT_TRUE(Engine::RunUntil([&] { return player->CombatController->LookOut->IsLookOut; }, 300));
    // Waits for a moment when the soldier is out but not firing. The press that follows is then
    // seen from its first frame, and not joined halfway, which would make the measured hold too
    // short.
    ASSERT_TRUE(Engine::RunUntil([&] { return !hub->Input->Shooting && hub->Input->LookOut; }, 600));
    ASSERT_TRUE(Engine::RunUntil([&] { return hub->Input->Shooting; }, 600));
    int held = 0;
    // The cap of 600 frames turns a trigger that is never released into a failed upper bound
    // instead of an endless loop.
    while (hub->Input->Shooting && held < 600) {
        Engine::RunFrames(1);
        ++held;
    }
    // With ShootDuration at 1.0 s the hold may last 0.83 to 1.17 s, which is 50 to 70 frames. The
    // 0.02 is a little more than one frame, for the sampling.
    EXPECT_GE(held / 60.0f, bot->ShootDuration - 0.15f - 0.02f);
    EXPECT_LE(held / 60.0f, bot->ShootDuration + 0.15f + 0.02f);
}

TEST_F(EnemySoldierTest, ReloadsOnlyAMagazineThatIsNotFull) {
    struct Case {
        int bullets, max;
        bool expectReloads;
    };
    // A full magazine, a partly used one, and one with a maximum of 0. The last holds 5 bullets
    // and still must not reload, so a difference between the two numbers is not enough.
    for (Case c : {Case{30, 30, false}, Case{10, 30, true}, Case{5, 0, false}}) {
        SCOPED_TRACE(c.bullets);
        MakePlayer();
        MakeEnemy();
        // Shorter firing and hiding times fit more cycles into the 20 s below, which gives a wrong
        // reload more chances to show.
        bot->ShootDuration = 0.2f;
        bot->ShelterDuration = 0.2f;
        gun->SetBulletMax(c.max);
        gun->SetBullets(c.bullets);
        ASSERT_TRUE(InCover());
        int reloads = 0;
        bool wasReloading = false;
        for (int f = 0; f < 60 * 20; ++f) {
            Engine::RunFrames(1);
            bool r = hub->WeaponController->IsReloading;
            if (!r && wasReloading) gun->SetBullets(c.bullets);  // keep the magazine as the case wants it
            // Counts the change into reloading, not the frames spent in it, so one long reload
            // counts once.
            if (r && !wasReloading) ++reloads;
            wasReloading = r;
        }
        if (c.expectReloads) EXPECT_GT(reloads, 0);
        else EXPECT_EQ(reloads, 0);
        // SetUp() runs once per test, not once per case, so the world is thrown away and rebuilt
        // here by hand. The walkable area has to be baked again too, or the next soldier could not
        // walk to its cover.
        Engine::Shutdown();
        Engine::Init({});
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {40, 1, 40}}});
    }
}

TEST_F(EnemySoldierTest, WithoutAnActiveEnemyOfItsTagTheSoldierNeverLeansOut) {
    MakePlayer();
    MakeEnemy();
    bot->UseAttackTarget = true;
    bot->EnemyTag = 5;
    ASSERT_TRUE(InCover());
    for (int f = 0; f < 300; ++f) {
        Engine::RunFrames(1);
        // Checked on each of the 300 frames, because a short lean between two samples would
        // otherwise go unseen. The 5 s are longer than two cycles of about 1.9 s.
        ASSERT_FALSE(hub->Input->LookOut);
    }
    EXPECT_EQ(bot->EnemyTarget.Get(), nullptr);
    // The brain must still be running, otherwise a stopped soldier would pass the loop above as
    // well.
    EXPECT_TRUE(bot->IsPlaying());
}

TEST_F(EnemySoldierTest, ThrowsTheGrenadeOncePerActivationThenFightsWithTheGun) {
    MakePlayer();
    MakeEnemy(true);
    SceneObject::Create("ProductAnalytics")->AddComponent<ProductAnalyticsSdk>();
    auto events = [] {
        std::vector<std::string> names;
        for (const auto& e : ProductAnalyticsSdk::Buffered()) names.push_back(e.name);
        return names;
    };
    ASSERT_TRUE(InCover());
    EXPECT_EQ(bot->GrenadeWeapon(), grenade);
    // The grenade sits in slot 0 before it is asked for, and the activation below has to switch to
    // it from the gun.
    EXPECT_EQ(hub->EquipController->Inventory->ItemAt(0), grenade);
    bot->ActivateGrenadeState();
    ASSERT_TRUE(Engine::RunUntil([&] { return bot->GrenadeIsCocked(); }, 900));
    float cockedAt = Time::time();
    ASSERT_TRUE(Engine::RunUntil([&] { return !hub->Input->Shooting; }, 600));
    // The trigger stays held while the grenade is cocked, and letting go is what throws it. The
    // time from cocking to release must therefore match StayWithGrenadeTime, to within 0.05 s or
    // three frames.
    EXPECT_NEAR(Time::time() - cockedAt, bot->StayWithGrenadeTime, 0.05f);
    ASSERT_TRUE(Engine::RunUntil([&] { return !bot->GrenadeState(); }, 600))
        << "throws " << grenade->throws << " throwed " << grenade->Throwed() << " selected "
        << (hub->EquipController->SelectedWeapon() == grenade) << " swap " << hub->EquipController->SwapAction;
    EXPECT_EQ(grenade->throws, 1);
    EXPECT_EQ(events(), std::vector<std::string>{"EnemyThrowedGrenade"});
    // No second throw for one activation; the brain fights on with its gun.
    const int startsAfterThrow = gun->starts;
    Engine::RunFrames(600);
    EXPECT_TRUE(bot->IsPlaying());
    EXPECT_EQ(grenade->throws, 1);
    EXPECT_EQ(hub->EquipController->SelectedWeapon(), gun);
    EXPECT_GT(gun->starts, startsAfterThrow) << "the gun fires again after the throw";
}

// The soldier's own grenade, thrown by the animation's "Throw" event: afterwards it fires its gun again.
TEST_F(EnemySoldierTest, AfterARealThrowTheSoldierFiresItsGunAgain) {
    MakePlayer();
    MakeEnemy(true, true);
    ASSERT_TRUE(InCover());
    ASSERT_EQ(bot->GrenadeWeapon(), realGrenade);
    bot->ActivateGrenadeState();
    ASSERT_TRUE(Engine::RunUntil([&] { return bot->GrenadeIsCocked(); }, 900));
    auto* equip = hub->EquipController.Get();
    ASSERT_TRUE(Engine::RunUntil([&] { return !bot->GrenadeState(); }, 900))
        << "throwed " << realGrenade->Throwed() << " count " << realGrenade->Count() << " swap " << equip->SwapAction;
    const int startsAfterThrow = gun->starts;
    // Both halves are needed: the gun may be selected again without firing, and a higher start
    // count alone would not show that it is in the hand at that moment.
    bool fired = Engine::RunUntil([&] { return equip->SelectedWeapon() == gun && gun->starts > startsAfterThrow; }, 1200);
    EXPECT_TRUE(fired) << "selected gun " << (equip->SelectedWeapon() == gun) << " grenade "
                       << (equip->SelectedWeapon() == realGrenade) << " swap " << equip->SwapAction << " slot "
                       << equip->SelectedSlot << " last " << equip->LastSelectedSlot << " lookOut "
                       << hub->CombatController->LookOut->LookOutValue << " shooting " << hub->Input->Shooting;
    // The grenade is back in its slot, ready for the next activation.
    EXPECT_EQ(hub->EquipController->Inventory->ItemAt(0), realGrenade);
    EXPECT_EQ(realGrenade->Count(), 1);
}

TEST_F(EnemySoldierTest, ARefusedGrenadeSwitchDoesNotStopTheSoldierFighting) {
    MakePlayer();
    MakeEnemy(true);
    ASSERT_TRUE(InCover());
    // Set once the soldier is in cover with its gun already selected. The switch to the grenade is
    // then refused, and the grenade state has to end by itself without the grenade being cocked.
    hub->EquipController->CanSwapWeapon = false;
    bot->ActivateGrenadeState();
    ASSERT_TRUE(Engine::RunUntil([&] { return !bot->GrenadeState(); }, 600));
    EXPECT_FALSE(bot->GrenadeIsCocked());
    ASSERT_TRUE(Engine::RunUntil([&] { return hub->Input->Shooting; }, 900));
    EXPECT_EQ(hub->EquipController->SelectedWeapon(), gun);
}

TEST_F(EnemySoldierTest, DyingWithTheGrenadeCockedDestroysItInTheHand) {
    MakePlayer();
    MakeEnemy(true);
    ASSERT_TRUE(InCover());
    bot->ActivateGrenadeState();
    ASSERT_TRUE(Engine::RunUntil([&] { return bot->GrenadeIsCocked(); }, 900));
    // A Ref turns false once its object is destroyed, while the plain grenade pointer would dangle
    // and could not be tested.
    Ref<TestGrenade> held = grenade;
    TestGrenade::explodedInHand = 0;
    bot->ForceKill();
    // Checked before a frame has run, so the grenade must go off inside ForceKill() itself. The
    // frame after it is for the destruction of the object.
    EXPECT_EQ(TestGrenade::explodedInHand, 1);
    Engine::RunFrames(1);
    EXPECT_FALSE(held);
    EXPECT_EQ(hub->EquipController->SelectedWeapon(), nullptr);
    Engine::RunFrames(120);  // the death drop and the rig run on without the grenade
    EXPECT_FALSE(bot->IsPlaying());
}

// A soldier steps on its walk to cover; once dead it makes no steps, however its body is moved about.
TEST_F(EnemySoldierTest, ADeadSoldierMakesNoSteps) {
    auto* ground = SceneObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    // Steps are cast against physics, and the baked walkable area is no collider. The box centre
    // at -0.5 and the height of 1 put its top at 0, level with the walk.
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    auto steps = [] {
        int n = 0;
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        // The comparison adds 1 or 0 to the sum.
        for (const AudioRecord& r : AudioDevice::Records()) n += r.clip.rfind("Footstep", 0) == 0;
        return n;
    };
    MakePlayer();
    MakeEnemy();
    AudioDevice::ClearRecords();
    ASSERT_TRUE(InCover());
    EXPECT_GT(steps(), 0) << "the walk to cover plays no step";

    bot->ForceKill();
    AudioDevice::ClearRecords();
    Transform* body = bot->transform();
    for (int lift = 0; lift < 3; ++lift) {  // off the ground and down again, as a falling body is
        body->SetPosition(body->position() + Vector3{0.5f, 1, 0});
        Engine::RunFrames(20);
        body->SetPosition(body->position() - Vector3{0, 1, 0});
        Engine::RunFrames(20);
    }
    EXPECT_EQ(steps(), 0);
    auto* feet = bot->GetComponent<FootstepsSound>();
    ASSERT_NE(feet, nullptr);
    // Silence alone would not show that the component has stopped working, so its enabled state is
    // checked as well.
    EXPECT_FALSE(feet->isActiveAndEnabled()) << "the dead still cast for steps every step";
}

TEST_F(EnemySoldierTest, DamageGoesThroughArmorHealthThenEventsAndDeathCountsOnce) {
    MakePlayer();
    MakeEnemy();
    ArmorDataSO armor;
    armor.ArmorMax = 20;
    // The reference points at a local object, so armor has to stay alive for as long as the
    // soldier takes hits in this test.
    bot->Armor = AssetRef<ArmorDataSO>(&armor);
    bot->ArmorValue = 20;
    std::vector<std::string> order;
    bot->DamageEvent.AddListener([&](DamageData) { order.push_back("damage"); });
    bot->DeadEvent.AddListener([&](DamageData) { order.push_back("dead"); });
    bot->HeadshotEvent.AddListener([&] { order.push_back("headshot"); });
    bot->IHealthChangedEvent().AddListener([&](float v) { order.push_back("health " + std::to_string(static_cast<int>(v))); });
    Engine::RunFrames(2);

    DamageData d;
    d.Type = DamageTypes::RifleLight;
    d.Value = 30;
    bot->OnDamage(d);
    EXPECT_LT(bot->ArmorValue, 20.0f);
    // From 100 health a hit of 30 with no armor would leave 70. Armor may soften that but must not
    // add to it, so 70 is the lowest allowed value, and the 0.01 lets exactly 70 pass.
    EXPECT_GT(bot->Health(), 70.0f - 0.01f);
    EXPECT_FALSE(bot->IsComplete());
    EXPECT_EQ(bot->GetProgress(), 0.0f);

    d.Value = 1000;
    bot->OnDamage(d);  // body hit: no headshot
    EXPECT_EQ(bot->Health(), 0.0f);
    EXPECT_TRUE(bot->IsComplete());
    EXPECT_EQ(bot->GetProgress(), 1.0f);
    EXPECT_FALSE(bot->SelfTarget->Active());
    // The health change is reported after the damage and dead events. As the last entry it also
    // shows that no headshot event came after it.
    EXPECT_EQ(order.back(), "health 0");
    order.clear();
    // A hit on a dead soldier must raise no event at all, so the list cleared above stays empty.
    bot->OnDamage(d);
    EXPECT_TRUE(order.empty());

    // A level objective list sees it complete.
    auto* conditions = SceneObject::Create("Objectives")->AddComponent<ConditionsController>();
    conditions->Conditions = {bot->gameObject()};
    bool done = false;
    conditions->OnComplete.AddListener([&] { done = true; });
    Engine::RunFrames(3);
    EXPECT_TRUE(done);
}

TEST_F(EnemySoldierTest, HeadshotEventFollowsTheHeadRule) {
    struct Case {
        DamageTypes type;
        bool onHead;
        bool headshot;
    };
    // On the head, rifle and shotgun hits count, while a blast or fire does not, even when the
    // head is the object hit. The last case has a type from the rifle family but hits the body.
    for (Case c : {Case{DamageTypes::RifleLight, true, true}, Case{DamageTypes::Shotgun, true, true},
                   Case{DamageTypes::Explosion, true, false}, Case{DamageTypes::Fire, true, false},
                   Case{DamageTypes::RifleHard, false, false}}) {
        MakeEnemy();
        Engine::RunFrames(1);
        int dead = 0, headshots = 0;
        bot->DeadEvent.AddListener([&](DamageData) { ++dead; });
        // The check inside the listener fixes the order: by the time a headshot is announced, the
        // death has been announced exactly once.
        bot->HeadshotEvent.AddListener([&] { EXPECT_EQ(dead, 1); ++headshots; });
        Transform* head = nullptr;
        for (auto* p : bot->gameObject()->GetComponentsInChildren<HumanoidBodyPart>(true))
            if (p->PartType == HumanoidBodyPart::Head) head = p->transform();
        DamageData d;
        d.Type = c.type;
        d.Value = 500;
        d.HittedObject = c.onHead ? head : bot->transform();
        bot->OnDamage(d);
        EXPECT_EQ(dead, 1);
        EXPECT_EQ(headshots, c.headshot ? 1 : 0) << static_cast<int>(c.type);
    }
    // Killed by hand: never a head hit.
    MakeEnemy();
    Engine::RunFrames(1);
    int headshots = 0;
    bot->HeadshotEvent.AddListener([&] { ++headshots; });
    bot->ForceKill();
    EXPECT_FALSE(bot->IsAlive());
    EXPECT_EQ(headshots, 0);
}
