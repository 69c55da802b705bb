/*
 * Steps the engine frame by frame to check grenade throws, throw-back grenades, the grenade stock,
 * ragdoll deaths and the aid kit. A throw goes through the weapon's trigger calls: ActionStart,
 * optionally ActionPress for the aiming arc, ActionEnd, then one frame before Throw stands in for
 * the animation event. Results are read from the hits that targets record and from Ref handles,
 * which turn false once their object is destroyed. Templates stay registered between tests, so
 * each registration is either a function-local static or guarded by a lookup.
 */
#include "CombatFixture.h"
#include "combat/effects/BulletImpact.h"
#include "combat/weapons/Grenade.h"
#include "combat/weapons/GrenadeStock.h"
#include "combat/weapons/PTPGrenade.h"
#include "combat/damage/RagdollDeath.h"
#include "combat/weapons/ReturnPTPGrenade.h"
#include "combat/weapons/Weapon_AIM.h"
#include "combat/weapons/Weapon_Grenade.h"
#include "combat/weapons/Weapon_PTPGrenade.h"
#include "characters/Humanoid.h"
#include "combat/damage/IHealth.h"
#include "platform/core/Time.h"
#include "combat/damage/SphericalDamageTool.h"
#include "combat/weapons/WeaponDataValues.h"
#include "platform/store/Preferences.h"
#define RIDGELINE_ALLOCATION_COUNTER_API_ONLY
#include "support/AllocationCounter.h"

class GrenadeTest : public CombatTest {};

TEST_F(GrenadeTest, ArcPointsAndTheLookAheadCollisionRule) {
    TrajectoryDrawer d;
    // The direction is normalized before use: speed 15 for 0.5 s covers 7.5 units along it, and
    // gravity takes off 0.5 * 9.81 * 0.25, about 1.23, from the height.
    const Vector3 p = TrajectoryDrawer::GetTPoint({0, 1, 0}, {1, 0.176f, 0}, 15, 0.5f);
    const Vector3 dir = Vector3{1, 0.176f, 0}.normalized();
    EXPECT_NEAR(p.x, dir.x * 7.5f, 1e-4f);
    EXPECT_NEAR(p.y, 1 + dir.y * 7.5f - 0.5f * 9.81f * 0.25f, 1e-4f);
    // Cast fills at most as many points as the vector already holds, so its size is also the
    // result for an unobstructed arc.
    std::vector<Vector3> pts(30);
    EXPECT_EQ(d.Cast({0, 100, 0}, {1, 0, 0}, 1, pts, 0), 30);  // nothing in the way
    // The wall is 0.05 thick around x = 0.12, so its near face stands 0.095 ahead of the start.
    // The last argument of Cast lists the layers to ignore: 0 ignores none.
    Box("wall", {0.12f, 100, 0}, {0.05f, 5, 5});
    EXPECT_EQ(d.Cast({0, 100, 0}, {1, 0, 0}, 1.5f, pts, 0), 1);  // the first look-ahead segment hits
    EXPECT_EQ(d.Cast({0, 100, 0}, {1, 0, 0}, 1.5f, pts, CombatLayers::Bit(0)), 30);  // layer passed through
}

namespace {
struct Range {
    Weapon_Grenade* weapon;
    SceneObject* visual;
};
}  // namespace

// Follows one throw through its states: 1 while aiming, 2 after release, then the throw event, the
// flight and the blast. The second half repeats the input with nothing left and expects state 0.
TEST_F(GrenadeTest, HandGrenadeAimsReleasesOnThrowEventFliesAndExplodes) {
    Box("floor", {0, -0.5f, 0}, {100, 1, 100});
    auto* victim = Target("victim", {0, 1, 0});  // replaced below by the landing spot's neighbour
    // Static, so the template is registered once per process even if the test body runs again.
    static TemplateRegistration frag("Test/Frag", "t-frag", [](Transform* p) {
        auto* o = SceneObject::Create("frag", p);
        auto* g = o->AddComponent<Grenade>();
        g->ExplosionRadius = 3;
        g->Damage = 80;
        g->FlyingSpeed = 20;
        return o;
    });
    Weapon_Grenade* w = nullptr;
    SceneObject* visual = nullptr;
    {
        // The weapon is wired completely inside the batch's scope, before the first frame runs;
        // the checks below depend on the template, eject point and views being set by then.
        CreationBatch batch;
        auto* o = SceneObject::Create("grenade weapon");
        o->transform()->SetPosition({0, 1.5f, -8});
        w = o->AddComponent<Weapon_Grenade>();
        w->EjectedTemplate = *TemplateRegistry::Find("Test/Frag");
        w->EjectPoint = SceneObject::Create("eject", o->transform())->transform();
        w->SetRightHandPoint(o->transform());
        w->TrajectoryView = o->AddComponent<LineRenderer>();
        w->DangerZoneView = SceneObject::Create("zone")->transform();
        w->CustomCount = 2;
        visual = SceneObject::Create("visual", o->transform());
        w->Visual = visual;
        w->EjectForce = 9;
        w->EjectAngle = 30;
    }
    Engine::RunFrames(1);
    // Nobody sets a radius on the weapon: the 3 comes from the ExplosionRadius that the template
    // gives its grenade.
    EXPECT_FLOAT_EQ(w->GrenadeRadius(), 3);
    int shots = 0;
    w->ShootEvent.AddListener([&] { ++shots; });
    w->ActionStart();
    EXPECT_EQ(w->ThrowState(), 1);
    // The arc is computed by the press, not by the start, so the trajectory can be read only from
    // here on.
    w->ActionPress();
    ASSERT_GT(w->TrajectoryPoints(), 1);
    EXPECT_LT(w->TrajectoryPoints(), 30);  // stops short of the floor
    EXPECT_TRUE(w->TrajectoryView->enabled());
    // The line shows just the valid points, not the whole buffer.
    EXPECT_EQ(w->TrajectoryView->positionCount(), w->TrajectoryPoints());
    // The zone is scaled to the blast's diameter: twice the radius of 3 on each axis.
    EXPECT_EQ(w->DangerZoneView->localScale(), (Vector3{6, 6, 6}));
    w->ActionEnd(false);
    EXPECT_EQ(w->ThrowState(), 2);
    EXPECT_FALSE(w->TrajectoryView->enabled());
    EXPECT_TRUE(w->ManualLookOutState());
    // The release only changes the state; ShootEvent follows in the next frame, so a listener must
    // not expect it inside ActionEnd.
    EXPECT_EQ(shots, 0);
    Engine::RunFrames(1);
    EXPECT_EQ(shots, 1);  // the holder starts the throw animation on this
    // TrajectoryPoints is a count, so the last valid point sits one below it. Later entries of the
    // buffer are not part of this arc.
    const Vector3 landing = w->GetCopyTrajectory()[static_cast<size_t>(w->TrajectoryPoints() - 1)];
    // One unit sideways and one up is about 1.41 from the landing point, well inside the radius of
    // 3. The hit still carries the full 80, so there is no falloff at that distance.
    victim->transform()->SetPosition(landing + Vector3{1, 1, 0});

    w->Throw();  // the "Throw" animation event
    // CustomCount started at 2 and the throw event, not the release, spends one.
    EXPECT_EQ(w->Count(), 1);
    EXPECT_TRUE(w->Throwed());
    Engine::RunFrames(1);
    EXPECT_FALSE(visual->activeSelf());
    auto* g = FindObjectOfType<Grenade>();
    ASSERT_NE(g, nullptr);
    // The grenade destroys itself when it blows up. The Ref notices that, while the plain pointer
    // must not be used after the wait.
    Ref<Grenade> ref = g;
    EXPECT_TRUE(Engine::RunUntil([&] { return !ref; }, 600));
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_FLOAT_EQ(victim->hits[0].Value, 80);
    EXPECT_EQ(victim->hits[0].Type, DamageTypes::Explosion);

    // Clears the finished throw, so that the next ActionStart begins from the idle state.
    w->ThrowReset();
    w->SetCount(0);
    w->ActionStart();
    w->ActionPress();
    w->ActionEnd(false);
    EXPECT_EQ(w->ThrowState(), 0);  // nothing to throw: back to idle, no lean-out
    EXPECT_FALSE(w->ManualLookOutState());
}

// The bot throws at the player, the player takes the landed grenade's weapon, and the return throw
// must hurt the bot alone. The bot and the player stand 10 apart with a blast radius of 2, so
// neither blast could reach both.
TEST_F(GrenadeTest, PointToPointGrenadeLandsUnderItsTargetAndATakenOneIsThrownBack) {
    Box("floor", {0, -0.5f, 0}, {100, 1, 100});
    static TemplateRegistration inner("Test/PtpInner", "t-ptp-inner", [](Transform* p) {
        auto* o = SceneObject::Create("ptp", p);
        o->AddComponent<PTPGrenade>()->ExplosionRadius = 2;
        return o;
    });
    static TemplateRegistration ret("Test/PtpReturn", "t-ptp-return", [](Transform* p) {
        auto* o = SceneObject::Create("ptp return", p);
        auto* r = o->AddComponent<ReturnPTPGrenade>();
        // The inner template is looked up when a return grenade is built, not when this one is
        // registered, so it has to be registered before the first throw.
        r->Grenade = *TemplateRegistry::Find("Test/PtpInner");
        r->TimeToExplosion = 1;
        auto* wo = SceneObject::Create("throw-back weapon", o->transform());
        r->Weapon = wo->AddComponent<Weapon_PTPGrenade>();
        r->Weapon->AutoThrow = true;
        r->Weapon->DestroyAfterUnGrip = true;
        return o;
    });
    auto* bot = SceneObject::Create("bot");
    bot->transform()->SetPosition({0, 1.5f, 10});
    auto* botRec = Box("bot body", {0, 1, 10}, {0.6f, 2, 0.6f}, bot->transform())->AddComponent<HitRecorder>();
    auto* player = Target("player", {0, 1, 0}, {0.6f, 2, 0.6f});
    // The player's layer matters to the landing search: with ThrowIgnored set on the weapon, the
    // ray down passes through the body and finds the floor.
    player->gameObject()->layer = CombatLayers::PlayerBody;

    auto* w = bot->AddComponent<Weapon_PTPGrenade>();
    w->EjectedTemplate = *TemplateRegistry::Find("Test/PtpReturn");
    w->SetOwnerTransform(bot->transform());
    w->IgnoredLayers = CombatLayers::ThrowIgnored;
    // The target point is in the middle of the player's body, one unit above the floor; the weapon
    // itself has to find the ground beneath it.
    w->SetTargetPoint({0, 1, 0});
    w->ActionStart();
    w->ActionEnd(false);
    Engine::RunFrames(1);
    EXPECT_TRUE(w->WaitingThrow());
    w->Throw();
    EXPECT_EQ(w->Count(), 0);
    w->Throw();  // a repeated event throws nothing more
    EXPECT_EQ(w->Count(), 0);
    // The floor box is 1 high and centred at -0.5, so its top is at 0 and the grenade's end point
    // lies 0.01 above it.
    EXPECT_NEAR(w->EndPoint().y, 0.01f, 1e-4f);  // the floor under the player, not the player's body
    auto* r = FindObjectOfType<ReturnPTPGrenade>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(FindObjectsOfType<ReturnPTPGrenade>().size(), 1u);
    int landed = 0;
    // Added before any frame runs after the throw, so the landing cannot be missed.
    r->EndFlyEvent.AddListener([&] { ++landed; });
    Engine::RunFrames(4);  // mid-flight: the arc stands ParabolaHeight above the mid-point
    Engine::RunFrames(4);
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(r->transform()->position().z, 0, 1e-3f);

    // The player takes the weapon: the landed grenade defuses, the weapon throws the inner grenade back.
    Ref<ReturnPTPGrenade> rRef = r;
    Weapon_PTPGrenade* back = r->Weapon.Get();
    // The throw-back weapon has been told who threw the grenade, and that is where it will aim.
    EXPECT_EQ(back->CustomTarget(), bot->transform());
    auto* hand = SceneObject::Create("hand");
    hand->transform()->SetPosition({0, 1.6f, 0});
    // The weapon starts as a child of the landed grenade, which is gone two frames after the grip.
    // It must be moved to the hand first, because it is still used afterwards.
    back->transform()->SetParent(hand->transform(), false);
    back->SetRightHandPoint(hand->transform());
    back->Grip();
    Engine::RunFrames(2);
    EXPECT_FALSE(rRef);
    back->Throw();
    auto* flying = FindObjectOfType<PTPGrenade>();
    ASSERT_NE(flying, nullptr);
    Ref<PTPGrenade> fRef = flying;
    // Either sign ends the wait: a destroyed grenade clears the Ref, and testing that first keeps
    // Exploded from being called on a missing object.
    EXPECT_TRUE(Engine::RunUntil([&] { return !fRef || fRef->Exploded(); }, 60));
    ASSERT_EQ(botRec->hits.size(), 1u);
    EXPECT_EQ(botRec->hits[0].AdditionalInfo, "ptpgrenade");
    EXPECT_TRUE(player->hits.empty());
}

namespace {
// A grenade whose blast shows for a second, and the throw-back that holds it and throws it itself after 0.3 s:
// `<name>Inner` and `<name>Return`.
void RegisterPtpWithThrowBack(const std::string& name) {
    if (TemplateRegistry::Find(name + "Inner")) return;  // registered by an earlier run of the test
    TemplateRegistry::Register(name + "Inner", name + "-inner", [](Transform* p) {
        auto* o = SceneObject::Create("ptp", p);
        auto* g = o->AddComponent<PTPGrenade>();
        auto* fx = SceneObject::Create("blast", o->transform());
        fx->AddComponent<BulletImpact>()->Lifetime = 1;
        // The blast starts switched off, so an active effect later means that the grenade really
        // went off.
        fx->SetActive(false);
        g->ExplosionEffect = fx;
        return o;
    });
    // The name is captured by value because the registry keeps this function long after the call
    // has returned.
    TemplateRegistry::Register(name + "Return", name + "-return", [name](Transform* p) {
        auto* o = SceneObject::Create("ptp return", p);
        auto* r = o->AddComponent<ReturnPTPGrenade>();
        r->Grenade = *TemplateRegistry::Find(name + "Inner");
        r->TimeToExplosion = 0.3f;
        auto* wo = SceneObject::Create("throw-back weapon", o->transform());
        r->Weapon = wo->AddComponent<Weapon_PTPGrenade>();
        r->Weapon->AutoThrow = true;
        return o;
    });
}
}  // namespace

// A soldier's grenade comes back from the stock for the next throw once its blast has played out: the same
// objects fly, land, blow up and hurt again, with the blast shown again where they land; a throw while the last
// blast still plays gets a new grenade.
TEST_F(GrenadeTest, ASpentGrenadeIsThrownAgainOnceItsBlastHasPlayed) {
    Box("floor", {0, -0.5f, 0}, {100, 1, 100});
    RegisterPtpWithThrowBack("Test/PtpStock");
    auto* bot = SceneObject::Create("bot");
    bot->transform()->SetPosition({0, 1.5f, 10});
    auto* victim = Target("victim", {0, 1, 0}, {0.6f, 2, 0.6f});
    victim->gameObject()->layer = CombatLayers::PlayerBody;
    auto* w = bot->AddComponent<Weapon_PTPGrenade>();
    w->EjectedTemplate = *TemplateRegistry::Find("Test/PtpStockReturn");
    w->SetOwnerTransform(bot->transform());
    w->IgnoredLayers = CombatLayers::ThrowIgnored;
    w->SetTargetPoint({0, 1, 0});
    // Each throw spends the only grenade, so the count is refilled first. The frame between
    // release and Throw lets the weapon reach the state in which it waits for the event.
    auto throwOne = [&] {
        w->SetCount(1);
        w->ActionStart();
        w->ActionEnd(false);
        Engine::RunFrames(1);
        w->Throw();
    };

    throwOne();
    Ref<ReturnPTPGrenade> first = FindObjectOfType<ReturnPTPGrenade>();
    ASSERT_TRUE(first);
    ASSERT_TRUE(Engine::RunUntil([&] { return victim->hits.size() == 1; }, 120));
    Ref<PTPGrenade> blown;  // the inner one, parked after its blast
    // The search returns both kinds, since a return grenade is also a PTPGrenade, and needs `true`
    // because parked grenades are inactive. Whatever is not the outer grenade is the inner one.
    for (PTPGrenade* g : FindObjectsOfType<PTPGrenade>(true))
        if (g != first.Get()) blown = g;
    ASSERT_TRUE(blown);
    Ref<SceneObject> blast = blown->ExplosionEffect;
    EXPECT_TRUE(first && !first->gameObject()->activeSelf());
    EXPECT_TRUE(blown && !blown->gameObject()->activeSelf());
    EXPECT_TRUE(blast && blast->activeSelf());
    // The outer grenade and its inner one are both parked already, although the blast is still
    // showing: parking does not wait for the effect.
    EXPECT_EQ(GrenadeStock::Parked(), 2u);

    throwOne();  // the blast still plays: a new inner grenade will be built for this one
    Ref<ReturnPTPGrenade> second = FindObjectOfType<ReturnPTPGrenade>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second.Get(), first.Get());  // the landed grenade was done: it flies again
    ASSERT_TRUE(Engine::RunUntil([&] { return victim->hits.size() == 2; }, 120));
    // One outer grenade, used twice, and two inner ones, because the first inner grenade was not
    // available while its blast played.
    EXPECT_EQ(GrenadeStock::Held(), 3u);

    auto blastsPlaying = [] {
        int n = 0;
        // Inactive grenades are included since a blast outlives its grenade's active time. Outer
        // grenades have no effect of their own and are skipped by the null check.
        for (PTPGrenade* g : FindObjectsOfType<PTPGrenade>(true))
            if (SceneObject* fx = g->ExplosionEffect.Get(); fx && fx->activeSelf()) ++n;
        return n;
    };
    ASSERT_TRUE(Engine::RunUntil([&] { return blastsPlaying() == 0; }, 300));
    // The effect object is switched off after playing, not destroyed, so it can be shown again.
    EXPECT_TRUE(blast);
    const size_t held = GrenadeStock::Held();
    throwOne();
    int landed = 0;
    first->EndFlyEvent.AddListener([&] { ++landed; });
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // Reuse must clear the exploded flag from the previous throw, or the grenade would count as
    // spent while flying.
    EXPECT_FALSE(first->Exploded());
    EXPECT_EQ(first->transform()->childCount(), 1);  // its throw-back weapon is still on it
    ASSERT_TRUE(Engine::RunUntil([&] { return victim->hits.size() == 3; }, 120));
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(GrenadeStock::Held(), held);  // nothing new was built
    EXPECT_EQ(victim->hits[2].AdditionalInfo, "ptpgrenade");
    // A blast shows again where the grenade went off, away from its parked grenade.
    EXPECT_EQ(blastsPlaying(), 1);
    for (PTPGrenade* g : FindObjectsOfType<PTPGrenade>(true))
        if (SceneObject* fx = g->ExplosionEffect.Get(); fx && fx->activeSelf()) {
            // A playing blast has no parent: as a child of the parked grenade it would be hidden
            // along with it.
            EXPECT_EQ(fx->transform()->parent(), nullptr);
            EXPECT_NEAR(fx->transform()->position().z, 0, 0.05f);
        }
}

// Grenades reserved at a level's start for its throwers: throws that overlap, blasts and all, take what was
// built and build nothing more; a kind that cannot come back is not held.
TEST_F(GrenadeTest, ReservedGrenadesServeOverlappingThrowsWithoutNewBuilds) {
    Box("floor", {0, -0.5f, 0}, {100, 1, 100});
    RegisterPtpWithThrowBack("Test/PtpReserve");
    static TemplateRegistration once("Test/PtpReserveOnce", "t-ptp-reserve-once", [](Transform* p) {
        auto* o = SceneObject::Create("ptp once", p);
        o->AddComponent<PTPGrenade>()->ExplosionEffect = SceneObject::Create("plain fx");  // no BulletImpact
        return o;
    });
    GrenadeStock::Reserve(*TemplateRegistry::Find("Test/PtpReserveOnce"), 3);
    // Checked after a frame, so the refused kind must leave no object behind in the scene either,
    // active or inactive.
    Engine::RunFrames(1);
    EXPECT_EQ(GrenadeStock::Held(), 0u);
    EXPECT_EQ(FindObjectsOfType<PTPGrenade>(true).size(), 0u);

    const ObjectTemplate& kind = *TemplateRegistry::Find("Test/PtpReserveReturn");
    GrenadeStock::Reserve(kind, 2);
    GrenadeStock::Reserve(kind, 1);  // already held: nothing more
    EXPECT_EQ(GrenadeStock::Held(), 4u);  // two to throw and their two inner ones
    EXPECT_EQ(GrenadeStock::Parked(), 4u);
    for (PTPGrenade* g : FindObjectsOfType<PTPGrenade>(true)) EXPECT_FALSE(g->gameObject()->activeSelf());

    auto* victim = Target("victim", {0, 1, 0}, {0.6f, 2, 0.6f});
    victim->gameObject()->layer = CombatLayers::PlayerBody;
    std::vector<Weapon_PTPGrenade*> throwers;
    for (float x : {-1.0f, 1.0f}) {
        auto* bot = SceneObject::Create("bot");
        bot->transform()->SetPosition({x, 1.5f, 10});
        auto* w = bot->AddComponent<Weapon_PTPGrenade>();
        w->EjectedTemplate = kind;
        w->SetOwnerTransform(bot->transform());
        w->IgnoredLayers = CombatLayers::ThrowIgnored;
        w->SetTargetPoint({0, 1, 0});
        throwers.push_back(w);
    }
    // The second round is the real check of reuse: it needs the same four grenades back from the
    // first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (Weapon_PTPGrenade* w : throwers) {
            w->SetCount(1);
            w->ActionStart();
            w->ActionEnd(false);
        }
        Engine::RunFrames(1);
        for (Weapon_PTPGrenade* w : throwers) w->Throw();
        // Hits add up over the rounds, so each round waits for two more than it started with.
        const size_t hits = victim->hits.size();
        ASSERT_TRUE(Engine::RunUntil([&] { return victim->hits.size() == hits + 2; }, 120));
        EXPECT_EQ(GrenadeStock::Held(), 4u);
        // Both blasts play out before the next round.
        ASSERT_TRUE(Engine::RunUntil([&] { return GrenadeStock::Parked() == 4u; }, 30));
        // 90 frames are 1.5 s, longer than the blast's lifetime of 1 s, so the inner grenades are
        // free to be taken again.
        Engine::RunFrames(90);
    }
}

// A reserved grenade's throw-back weapon first switches on when the grenade is first thrown, mid-fight: its data
// file is read at the reserve, and its switch-on reads the levels and values without allocating.
TEST_F(GrenadeTest, AReservedThrowBackWeaponHasItsDataReadAtTheReserve) {
    Resources::AddInMemory("Test/ThrowBackData", R"({"$type":"RifleWeaponDataSO","Key":"Weapon_TestThrowBackGrenade",
        "Parameters":[{"PPKey":"伤害","ValueType":"Int","Items":[{"ValueI":70},{"ValueI":90}]},
                      {"PPKey":"Radius","ValueType":"Float","Items":[{"ValueF":3.5},{"ValueF":4}]}]})");
    RegisterPtpWithThrowBack("Test/PtpData");
    static TemplateRegistration withData("Test/PtpDataKind", "t-ptp-data-kind", [](Transform* p) {
        auto* o = SceneObject::Create("ptp return with data", p);
        auto* r = o->AddComponent<ReturnPTPGrenade>();
        r->Grenade = *TemplateRegistry::Find("Test/PtpDataInner");
        auto* w = SceneObject::Create("throw-back weapon", o->transform())->AddComponent<Weapon_PTPGrenade>();
        w->AutoThrow = true;
        w->WeaponData = AssetRef<RifleWeaponDataSO>("Test/ThrowBackData");
        r->Weapon = w;
        return o;
    });
    // Walks only what is already in memory. Calling Load here would bring the asset in and make
    // the check meaningless.
    auto loaded = [] {
        bool found = false;
        Resources::ForEachLoaded([&](DataAsset* a) { found = found || a->path == "Test/ThrowBackData"; });
        return found;
    };
    ASSERT_FALSE(loaded());
    const ObjectTemplate& kind = *TemplateRegistry::Find("Test/PtpDataKind");
    GrenadeStock::Reserve(kind, 2);
    EXPECT_TRUE(loaded());

    auto* data = Resources::Load<RifleWeaponDataSO>("Test/ThrowBackData");
    ASSERT_NE(data, nullptr);
    // Level 1 selects the second item, so damage becomes 90. Radius has no stored level and stays
    // at its first item, 3.5. The level is stored before Load because Load reads it.
    PreferenceStore::SetInt(data->UpgradeKey(data->Parameters[0]), 1);
    data->Load();  // as the weapons switched on at the level's start have
    float damage = 0, radius = 0;
    {
        // Counts allocations inside this block only; the first Load above is kept outside, so just
        // the repeated one is measured.
        AllocationCounter::Scope counting;
        data->Load();
        // The parameter is stored as an Int and still comes back through the float getter.
        EXPECT_TRUE(WeaponDataValues::TryGetFloat(data, "伤害", damage));
        EXPECT_TRUE(WeaponDataValues::TryGetFloat(data, "Radius", radius));
        EXPECT_EQ(counting.Allocations(), 0u);
    }
    EXPECT_FLOAT_EQ(damage, 90);  // the stored level
    EXPECT_FLOAT_EQ(radius, 3.5f);

    // Thrown, the weapon reads the same values when it first switches on.
    SceneObject* g = GrenadeStock::Take(kind, {0, 1, 0}, Quaternion::identity());
    ASSERT_NE(g, nullptr);
    // The stock hands the grenade out and the caller switches it on, which lets the position be
    // set before anything runs.
    g->SetActive(true);
    Engine::RunFrames(1);
    auto* w = g->GetComponentInChildren<Weapon_PTPGrenade>(true);
    EXPECT_FLOAT_EQ(w->DataDamage(), 90);
    EXPECT_FLOAT_EQ(w->DataRadius(), 3.5f);
}

// When nobody takes the grenade, its timer runs out and the damage comes from the inner grenade.
// Exactly one hit shows that the outer one adds no blast of its own.
TEST_F(GrenadeTest, AnUntakenReturnGrenadeExplodesThroughAFreshInnerGrenade) {
    static TemplateRegistration inner("Test/PtpInner2", "t-ptp-inner2", [](Transform* p) {
        auto* o = SceneObject::Create("ptp", p);
        o->AddComponent<PTPGrenade>()->ExplosionRadius = 2;
        return o;
    });
    auto* victim = Target("victim", {1, 0.5f, 0});
    ReturnPTPGrenade* r = nullptr;
    {
        CreationBatch batch;
        auto* o = SceneObject::Create("landed");
        r = o->AddComponent<ReturnPTPGrenade>();
        r->Grenade = *TemplateRegistry::Find("Test/PtpInner2");
        r->TimeToExplosion = 0.5f;
    }
    // Start and end are the same point, so the flight covers no distance and the grenade lies
    // where it was created.
    r->SetPoints({0, 0.5f, 0}, {0, 0.5f, 0});
    r->Throw();
    // 50 frames are about 0.83 s, enough for the 0.5 s timer; the victim is 1 away, inside the
    // radius of 2.
    Engine::RunFrames(50);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0].AdditionalInfo, "ptpgrenade");
}

TEST_F(GrenadeTest, KillingHitTurnsTheRagdollDynamicAndPushesItAlongTheHit) {
    Resources::AddInMemory("Test/Ragdoll", R"({"$type":"RagdollDeathConfig","DeadDrag":5,"DeadDragTime":0.2,
        "DefaultForce":100,"ImpactForceTable":[{"DamageType":2,"Force":40}]})");
    RagdollDeath* rd = nullptr;
    std::vector<Rigidbody*> parts;
    {
        CreationBatch batch;
        auto* root = SceneObject::Create("soldier");
        root->transform()->SetPosition({0, 1, 0});
        for (int i = 0; i < 3; ++i) {
            // Each part hangs under the one before it, 0.4 higher, which forms a chain of three.
            // The first has no predecessor and goes under the root.
            auto* p = SceneObject::Create("part", i == 0 ? root->transform() : parts.back()->transform());
            p->transform()->SetPosition({0, 1.0f + 0.4f * static_cast<float>(i), 0});
            p->AddComponent<SphereCollider>()->radius = 0.25f;
            auto* rb = p->AddComponent<Rigidbody>();
            // Parts stay kinematic while the soldier lives; the kill is what hands them over to
            // physics.
            rb->SetIsKinematic(true);
            parts.push_back(rb);
        }
        rd = root->AddComponent<RagdollDeath>();
        // Collects the bodies that exist at this moment, so it has to come after the loop that
        // builds them.
        rd->GetRigidbodies();
        rd->Config = AssetRef<RagdollDeathConfig>("Test/Ragdoll");
    }
    Engine::RunFrames(1);
    // The hit point at height 1.4 is the middle part's own position (1 + 0.4), and that part is
    // also named as the one struck. It should therefore move faster than the part above it.
    rd->Kill(DamageData{DamageTypes::RifleLight, 50, {1, 0, 0}, {0, 1.4f, 0}, parts[1]->transform(), {}});
    rd->Kill(DamageData{DamageTypes::RifleLight, 50, {1, 0, 0}, {0, 1.4f, 0}, parts[1]->transform(), {}});
    Engine::RunFrames(3);
    for (auto* p : parts) EXPECT_FALSE(p->isKinematic());
    EXPECT_GT(parts[0]->velocity().x, 5);
    EXPECT_GT(parts[1]->velocity().x, parts[2]->velocity().x);
    // One second is well past DeadDragTime of 0.2 s, so the drag must have reached DeadDrag on
    // each part.
    Engine::RunFrames(60);
    EXPECT_FLOAT_EQ(rd->_drag, 5);
    for (auto* p : parts) EXPECT_FLOAT_EQ(p->drag(), 5);
    rd->Disable();
    for (auto* p : parts) EXPECT_TRUE(p->isKinematic());
}

namespace {
// A bare health holder for the aid kit test. It starts at 50, caps at 100, ignores changes to the
// maximum and does not raise its event when the value changes.
class Hp : public SceneComponent, public IHealth {
public:
    float h = 50;
    SceneEvent<float> changed;
    bool IsAlive() const override { return h > 0; }
    float Health() const override { return h; }
    void SetHealth(float v) override { h = std::min(v, 100.0f); }
    float MaxHealth() const override { return 100; }
    void SetMaxHealth(float) override {}
    SceneEvent<float>& IHealthChangedEvent() override { return changed; }
};
}  // namespace

// Healing waits for the hold time, while ShootEvent already comes for a use that is later
// cancelled. That is why the event count reaches 1 with health and stock untouched.
TEST_F(GrenadeTest, AidKitHealsAfterTwoTenthsAndAnEarlyReleaseCancels) {
    auto* body = SceneObject::Create("player");
    auto* hp = body->AddComponent<Hp>();
    auto* hum = body->AddComponent<Humanoid>();
    hum->_iHealth = hp;
    auto* kit = SceneObject::Create("kit", body->transform())->AddComponent<Weapon_AIM>();
    int shots = 0;
    kit->ShootEvent.AddListener([&] { ++shots; });
    kit->ActionStart();
    Engine::RunFrames(6);  // 0.1 s
    kit->ActionEnd(false);
    // Waits longer than the 0.2 s hold, so a heal that was still pending after the release would
    // show up here.
    Engine::RunFrames(20);
    EXPECT_EQ(shots, 1);
    EXPECT_FLOAT_EQ(hp->h, 50);
    EXPECT_EQ(kit->Count(), 3);
    kit->ActionStart();
    // 14 frames are about 0.23 s, just past the hold time: health goes from 50 to 60 and the stock
    // from 3 to 2.
    Engine::RunFrames(14);
    kit->ActionEnd(false);
    EXPECT_FLOAT_EQ(hp->h, 60);
    EXPECT_EQ(kit->Count(), 2);
    // With an empty stock even a full hold does nothing: no event, no healing.
    kit->SetCount(0);
    kit->ActionStart();
    Engine::RunFrames(14);
    EXPECT_EQ(shots, 2);
    EXPECT_FLOAT_EQ(hp->h, 60);
}
