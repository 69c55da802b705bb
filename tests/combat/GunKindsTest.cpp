// The shotgun, the sniper rifle, the dual pistols and the rocket launcher: firing rules, magazines, reloads.
#include <memory>

#include "CombatFixture.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidIK.h"
#include "combat/weapons/ExplodingCollisionRocket.h"
#include "combat/weapons/ShotgunPump.h"
#include "combat/weapons/Weapon_DualAdaptor.h"
#include "combat/weapons/Weapon_RPG.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "combat/weapons/Weapon_Shotgun.h"
#include "combat/weapons/Weapon_Sniper.h"
#include "platform/core/Time.h"

class GunKindsTest : public CombatTest {
protected:
    template <class W>
    W* Make(const char* name, Vector3 at = {}) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        auto* w = o->AddComponent<W>();
        w->SetShootPoint(o->transform());
        return w;
    }
    // Holds the trigger through the weapon's protocol for `frames` frames and records the shot times.
    static std::vector<float> Hold(Weapon* w, int frames) {
        std::vector<float> times;
        auto token = w->ShootEvent.AddListener([&] { times.push_back(Time::time()); });
        w->ActionStart();
        for (int i = 0; i < frames; ++i) {
            Engine::RunFrames(1);
            w->ActionPress();
        }
        w->ActionEnd(false);
        w->ShootEvent.RemoveListener(token);
        return times;
    }
};

TEST_F(GunKindsTest, ShotgunSendsSevenToTenPelletsPerShellAndExactlyMinWhenTheBoundsMeet) {
    Box("wall", {0, 0, 30}, {100, 100, 1});
    auto* gun = Make<Weapon_Shotgun>("shotgun");
    int seen[12] = {};
    for (int i = 0; i < 300; ++i) seen[gun->Shoot().size()]++;
    for (int n = 0; n < 12; ++n) {
        if (n >= 7 && n <= 10) EXPECT_GT(seen[n], 0) << n;
        else EXPECT_EQ(seen[n], 0) << n;
    }
    gun->MinBuckshot = gun->MaxBuckshot = 4;
    EXPECT_EQ(gun->Shoot().size(), 4u);
}

TEST_F(GunKindsTest, ShotgunPelletsFallOffWithDistanceAndCrowdTowardTheCentre) {
    auto* near = Target("near", {0, 0, 10}, {40, 40, 0.2f});
    auto* gun = Make<Weapon_Shotgun>("shotgun");
    gun->Damage = 10;
    gun->DamageDecay = Curve::Linear(0, 1, 1, 0);
    gun->ShootDistance = 20;
    gun->Accuracy = 0;
    gun->Spray = 1;
    const auto ends = gun->Shoot();
    ASSERT_FALSE(near->hits.empty());
    for (const DamageData& h : near->hits) {
        EXPECT_EQ(h.Type, DamageTypes::Shotgun);
        // About half the damage at half the decay distance, times the factor in [0.85, 1].
        const float k = 1 - std::min(1.0f, Vector3::Distance({}, h.Point) / 20);
        EXPECT_GE(h.Value, 0.85f * 10 * k - 1e-3f);
        EXPECT_LE(h.Value, 10 * k + 1e-3f);
    }
    // Two disc draws multiplied: never beyond the radius 20 at 100 ahead, i.e. 2 at 10 ahead.
    for (const Vector3& e : ends) EXPECT_LE(Vector2(e.x, e.y).magnitude(), 2 + 1e-3f);

    // No decay distance: the curve is read at its start for every hit.
    near->hits.clear();
    gun->ShootDistance = 0;
    gun->Shoot();
    for (const DamageData& h : near->hits) EXPECT_GE(h.Value, 8.5f - 1e-3f);
    // A gun that fires straight puts every pellet on one line.
    gun->Accuracy = 2.75f;
    for (const Vector3& e : gun->Shoot()) EXPECT_NEAR(Vector2(e.x, e.y).magnitude(), 0, 1e-4f);
}

TEST_F(GunKindsTest, ShotgunBurstPacingAndOneShellPerShot) {
    auto* gun = Make<Weapon_Shotgun>("shotgun");
    gun->ShotDelay = 0.4f;
    gun->MinBuckshot = gun->MaxBuckshot = 2;
    const auto times = Hold(gun, 240);
    EXPECT_EQ(gun->Bullets(), 30 - static_cast<int>(times.size()));
    ASSERT_GE(times.size(), 6u);
    // Shells left after shot i: 29, 28, 27 (burst end), 26, ...
    for (size_t i = 1; i < times.size(); ++i) {
        const int leftBefore = 30 - static_cast<int>(i);
        const float expect = leftBefore % 3 == 0 ? 0.55f : 0.39f;
        EXPECT_NEAR(times[i] - times[i - 1], expect, 1.0f / 60 + 1e-4f) << i;
    }
    // A burst of zero shots does not divide by zero.
    gun->BurstCount = 0;
    gun->SetBullets(3);
    EXPECT_EQ(Hold(gun, 120).size(), 3u);
}

TEST_F(GunKindsTest, ShotgunReloadsShellByShellThroughTheMagazineInterface) {
    auto* gun = Make<Weapon_Shotgun>("shotgun");
    gun->SetBulletMax(6);
    gun->SetBullets(2);
    gun->SetSingleReload(false);
    EXPECT_EQ(gun->Reload(1), 0);
    EXPECT_EQ(gun->Bullets(), 3);
    EXPECT_EQ(gun->Reload(5), 2);
    EXPECT_EQ(gun->Bullets(), 6);
}

TEST_F(GunKindsTest, PumpSlidesOutAndBackOnceAndASecondActionRestartsFromRest) {
    auto* o = SceneObject::Create("slide");
    o->transform()->SetLocalPosition({0, 0, 1});
    auto* pump = o->AddComponent<ShotgunPump>();
    pump->SlideOffset = {0, 0, -1};
    std::vector<std::string> events;
    pump->StartActionEvent.AddListener([&] { events.push_back("start"); });
    pump->MidActionEvent.AddListener([&] { events.push_back("mid"); });
    pump->EndActionEvent.AddListener([&] { events.push_back("end"); });
    pump->Action();
    Engine::RunFrames(9);  // 0.1 s delay and part of the way out
    EXPECT_LT(o->transform()->localPosition().z, 1);
    pump->Action();  // restarts: back at rest at once
    EXPECT_FLOAT_EQ(o->transform()->localPosition().z, 1);
    EXPECT_TRUE(Engine::RunUntil([&] { return !pump->IsActing(); }, 120));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "start", "mid", "end"}));
    EXPECT_FLOAT_EQ(o->transform()->localPosition().z, 1);
}

TEST_F(GunKindsTest, SniperFiresOncePerPullAtTheHoldersAimPointUntyped) {
    auto* target = Target("target", {5, 0, 40});
    auto* holder = SceneObject::Create("holder");
    auto* h = holder->AddComponent<Humanoid>();
    auto* ik = holder->AddComponent<HumanoidIK>();
    h->IK = ik;
    auto* look = SceneObject::Create("look");
    look->transform()->SetPosition({5, 0, 40});
    ik->LookAtPoint = look->transform();
    auto* gun = Make<Weapon_Sniper>("sniper");
    gun->transform()->SetParent(holder->transform());
    gun->Damage = 100;
    gun->Grip();
    EXPECT_EQ(Hold(gun, 30).size(), 1u);  // held: one shot
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].Type, DamageTypes::None);
    EXPECT_GE(target->hits[0].Value, 85 - 1e-3f);
    EXPECT_EQ(Hold(gun, 1).size(), 1u);  // the next pull fires at once
    // A miss ends the tracer exactly at the aim point.
    look->transform()->SetPosition({-30, 5, 50});
    EXPECT_EQ(Hold(gun, 1).size(), 1u);
    EXPECT_EQ(gun->LastEnd(), Vector3(-30, 5, 50));
    // An empty pull fires as soon as a bullet lands while the trigger is still held.
    gun->SetBullets(0);
    int shots = 0;
    gun->ShootEvent.AddListener([&] { ++shots; });
    gun->ActionStart();
    Engine::RunFrames(5);
    EXPECT_EQ(shots, 0);
    gun->Reload(1);
    Engine::RunFrames(2);
    EXPECT_EQ(shots, 1);
    gun->ActionEnd(false);
}

TEST_F(GunKindsTest, DualPistolsSumMagazinesSplitReloadsAndAlternate) {
    auto* root = SceneObject::Create("dual");
    auto* left = SceneObject::Create("left", root->transform())->AddComponent<Weapon_Rifle>();
    auto* right = SceneObject::Create("right", root->transform())->AddComponent<Weapon_Rifle>();
    for (auto* p : {left, right}) {
        p->SetShootPoint(p->transform());
        p->SetBulletMax(12);
        p->SetBullets(12);
        p->ShotDelay = 0.2f;
    }
    left->RecoilType = 1;
    right->RecoilType = 2;
    auto batch = std::make_unique<CreationBatch>();
    auto* dual = root->AddComponent<Weapon_DualAdaptor>();
    dual->WeaponLeft = left;
    dual->WeaponRight = right;
    batch.reset();
    EXPECT_TRUE(dual->IsDual());
    EXPECT_EQ(dual->Bullets(), 24);
    EXPECT_EQ(dual->BulletMax(), 24);
    left->SetBullets(7);
    EXPECT_EQ(dual->Bullets(), 19);
    dual->SetBullets(3);  // read-only sum: ignored
    EXPECT_EQ(dual->Bullets(), 19);
    left->SetBullets(5);
    right->SetBullets(5);
    EXPECT_EQ(dual->Reload(7), 0);
    EXPECT_EQ(left->Bullets(), 8);
    EXPECT_EQ(right->Bullets(), 9);
    dual->Reload();
    EXPECT_EQ(dual->Bullets(), 24);

    // Owner id reaches the pistols on grip.
    dual->OwnerID = "Player";
    dual->Grip();
    EXPECT_EQ(left->OwnerID, "Player");
    EXPECT_EQ(right->OwnerID, "Player");

    // A press let go on the frame after it starts nothing.
    std::vector<std::pair<float, int>> shots;
    dual->ShootEvent.AddListener([&] { shots.push_back({Time::time(), dual->RecoilType}); });
    dual->ActionStart();
    Engine::RunFrames(1);
    dual->ActionEnd(false);
    Engine::RunFrames(10);
    EXPECT_TRUE(shots.empty());
    // Held: the left pistol on the second frame, the right one 0.05 s later.
    dual->ActionStart();
    Engine::RunFrames(1);
    const float pressed = Time::time();
    dual->ActionPress();
    Engine::RunFrames(1);
    for (int i = 0; i < 8; ++i) {
        dual->ActionPress();
        Engine::RunFrames(1);
    }
    dual->ActionEnd(false);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].second, 1);
    EXPECT_EQ(shots[1].second, 2);
    EXPECT_NEAR(shots[1].first - shots[0].first, 0.05f, 1.0f / 60 + 1e-4f);
    EXPECT_LE(shots[0].first - pressed, 1.0f / 60 + 1e-4f);
    EXPECT_FALSE(left->ActionActive);
    EXPECT_FALSE(right->ActionActive);
}

TEST_F(GunKindsTest, RocketLauncherLeansOutOnPressLaunchesOnReleaseAndIgnoresTheNextFifthOfASecond) {
    ObjectTemplate rocketTemplate("test rocket", "test-rocket", [](Transform* p) {
        auto* o = SceneObject::Create("rocket", p);
        o->AddComponent<ExplodingCollisionRocket>()->ExplosionDamage = 100;
        return o;
    });
    auto* rpg = Make<Weapon_RPG>("rpg");
    auto* view = SceneObject::Create("view", rpg->transform());
    rpg->GrenadeView = view;
    rpg->GrenadeTemplate = rocketTemplate;
    int shots = 0;
    rpg->ShootEvent.AddListener([&] { ++shots; });

    // A canceled release launches nothing and ends the lean-out.
    rpg->ActionStart();
    EXPECT_TRUE(rpg->ManualLookOutState());
    rpg->ActionEnd(true);
    EXPECT_FALSE(rpg->ManualLookOutState());
    EXPECT_EQ(shots, 0);

    rpg->ActionStart();
    rpg->ActionEnd(false);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(rpg->Bullets(), 0);
    EXPECT_FALSE(view->activeSelf());
    ASSERT_NE(rpg->LastRocket(), nullptr);
    rpg->ActionStart();  // during the launch: nothing
    rpg->ActionEnd(false);
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(rpg->ManualLookOutState());
    Engine::RunFrames(15);
    EXPECT_FALSE(rpg->ManualLookOutState());
    // Empty: the release ends the lean-out at once, no shot.
    rpg->ActionStart();
    rpg->ActionEnd(false);
    EXPECT_FALSE(rpg->ManualLookOutState());
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(rpg->Reload(3), 0);
    EXPECT_EQ(rpg->Bullets(), 0);
    rpg->Reload();
    EXPECT_EQ(rpg->Bullets(), 1);
    EXPECT_TRUE(view->activeSelf());
}

TEST_F(GunKindsTest, RocketBlastsOnceWhereItsExplosionPointIsOnContactOrAfterItsTime) {
    auto* nearPoint = Target("nearPoint", {0, 1, 8});
    auto* nearBody = Target("nearBody", {0, 1, -8});
    auto* o = SceneObject::Create("rocket");
    o->transform()->SetPosition({0, 1, 0});
    auto* rocket = o->AddComponent<ExplodingCollisionRocket>();
    rocket->ExplosionRadius = 3;
    auto* point = SceneObject::Create("ExplosionPoint", o->transform());
    point->transform()->SetLocalPosition({0, 0, 6});
    rocket->ExplosionPoint = point->transform();
    Ref<SceneObject> ref = o;
    Engine::RunFrames(60 * 3);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(nearPoint->hits.empty());
    EXPECT_TRUE(Engine::RunUntil([&] { return !ref; }, 90));  // 4 s after it started
    ASSERT_EQ(nearPoint->hits.size(), 1u);
    EXPECT_EQ(nearPoint->hits[0].Type, DamageTypes::Explosion);
    EXPECT_TRUE(nearBody->hits.empty());

    // Two contacts in one step blow it up once.
    auto* victim = Target("victim", {20, 1, 0});
    auto* o2 = SceneObject::Create("rocket2");
    o2->transform()->SetPosition({18, 1, 0});
    o2->AddComponent<SphereCollider>();
    auto* r2 = o2->AddComponent<ExplodingCollisionRocket>();
    r2->OnContact(Collision{});
    r2->OnContact(Collision{});
    EXPECT_EQ(victim->hits.size(), 1u);
}
