/*
 * Checks damage that spreads over an area or over time: blasts, ray fans, a gas area, a kill zone
 * and burning bodies. The blast and fan tests place box targets, make a call and read what each
 * HitRecorder noted; the timed tests step frames at 60 to the second and watch counters, health
 * and the time left. EveryRayOfTheFan is a plain, slow version of the ray fan that serves as the
 * reference for the real one.
 */
#include <algorithm>

#include "CombatFixture.h"
#include "combat/damage/BotBodyFire.h"
#include "combat/damage/DamageArea.h"
#include "combat/damage/DamageTrigger.h"
#include "combat/damage/HealthController.h"
#include "combat/damage/SphereRayCast.h"
#include "combat/damage/SphericalDamageTool.h"

class AreaDamageTest : public CombatTest {};

TEST_F(AreaDamageTest, ExplosionNeedsLineOfSightButTheWallPiercingOneDoesNot) {
    auto* hidden = Target("hidden", {0, 1, 4});
    auto* open = Target("open", {4, 1, 0});
    // The wall covers x from -1.5 to 1.5 at z = 2, so it cuts the line to the target on z but not
    // the one on x.
    Box("wall", {0, 1, 2}, {3, 3, 0.2f});
    SphericalDamageTool::Explosion({0, 1, 0}, 6, 50, 3, nullptr, "tag");
    EXPECT_TRUE(hidden->hits.empty());
    ASSERT_EQ(open->hits.size(), 1u);
    EXPECT_EQ(open->hits[0].Type, DamageTypes::Explosion);
    EXPECT_NEAR(open->hits[0].Direction.x, 3, 1e-4f);  // unit direction times the force
    EXPECT_EQ(open->hits[0].AdditionalInfo, "tag");
    EXPECT_NEAR(open->hits[0].Point.x, 3.5f, 1e-3f);    // the near face the sight ray met

    SphericalDamageTool::ExplosionWOBlocking({0, 1, 0}, 6, 50, 3, nullptr);
    EXPECT_EQ(hidden->hits.size(), 1u);
    EXPECT_EQ(open->hits.size(), 2u);
    // With no sight ray there is no surface point to report, so the victim's own position is
    // given.
    EXPECT_EQ(open->hits[1].Point, open->transform()->position());
}

TEST_F(AreaDamageTest, EachVictimOnceHelmetsApartAndTheExcludedObjectNever) {
    auto* soldier = SceneObject::Create("soldier");
    soldier->transform()->SetPosition({2, 0, 0});
    auto* rec = soldier->AddComponent<HitRecorder>();
    // Legs and chest are two colliders under one recorder and must count as one victim. The helmet
    // carries a recorder of its own and so takes its own hit.
    Box("legs", {2, 0.5f, 0}, {0.5f, 1, 0.5f}, soldier->transform());
    Box("chest", {2, 1.5f, 0}, {0.5f, 1, 0.5f}, soldier->transform());
    auto* helmet = Box("helmet", {2, 2.2f, 0}, {0.3f, 0.3f, 0.3f}, soldier->transform())->AddComponent<HitRecorder>();
    auto* self = SceneObject::Create("barrel");
    auto* selfRec = self->AddComponent<HitRecorder>();
    Box("barrel body", {0, 1, 0}, {0.6f, 1, 0.6f}, self->transform());

    SphericalDamageTool::Explosion({0, 1, 0}, 5, 10, 1, self->transform());
    EXPECT_EQ(rec->hits.size(), 1u);
    EXPECT_EQ(helmet->hits.size(), 1u);
    EXPECT_TRUE(selfRec->hits.empty());  // its own child collider does not lead back to it
    SphericalDamageTool::ExplosionWOBlocking({0, 1, 0}, 5, 10, 1, self->transform());
    // Two in total, one from each kind of blast, although two colliders were in reach both times.
    EXPECT_EQ(rec->hits.size(), 2u);
    EXPECT_TRUE(selfRec->hits.empty());
}

TEST_F(AreaDamageTest, ABlastWhoseSightRayMeetsNothingPushesFromTheVictimNotTheOrigin) {
    // The blast centre lies inside the victim: the sight ray starts inside it and meets nothing.
    auto* victim = Target("victim", {10, 1, 10}, {2, 2, 2});
    // The box reaches from x = 9 to 11, so a blast at 10.2 starts inside it.
    SphericalDamageTool::Explosion({10.2f, 1, 10}, 3, 40, 2, nullptr);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0].Point, victim->transform()->position());
}

TEST_F(AreaDamageTest, RayFansFindEveryColliderAroundOnceAndSkipTriggers) {
    const Vector3 around[] = {{2, 0, 0}, {-2, 0, 0}, {0, 0, 2}, {0, 0, -2}, {0, 2, 0}, {0, -2, 0}};
    std::vector<HitRecorder*> recs;
    for (auto p : around) recs.push_back(Target("t", p, {1, 1, 1}));
    auto* zone = Box("zone", {0, 0, 3}, {4, 4, 0.5f});
    // The zone lies between z = 2.75 and 3.25, within the radius of 4 and wider than the target
    // before it, so it is the trigger flag that keeps it out.
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    zone->AddComponent<HitRecorder>();
    const auto hits = SphereRayCast::Cast({}, Vector3::forward(), 4, 10, 0);
    // Many rays meet the same box, yet each collider is listed once.
    EXPECT_EQ(hits.size(), 6u);
    SphericalDamageTool::Cast({}, 4, 10, DamageTypes::Gas, nullptr);
    SphericalDamageTool::Burn({}, 4, 7, nullptr);
    for (auto* r : recs) {
        ASSERT_EQ(r->hits.size(), 2u);
        EXPECT_EQ(r->hits[0].Type, DamageTypes::Gas);
        EXPECT_EQ(r->hits[1].Type, DamageTypes::Fire);
        EXPECT_FLOAT_EQ(r->hits[1].Value, 7);
        // Burning does not push: the direction is zero, unlike that of a blast.
        EXPECT_EQ(r->hits[1].Direction, Vector3{});
    }
    EXPECT_TRUE(zone->GetComponent<HitRecorder>()->hits.empty());
}

// Every ray of the fan, cast one by one: what the fan must find, hit for hit.
std::vector<RaycastHit> EveryRayOfTheFan(Vector3 from, float radius, int step) {
    std::vector<RaycastHit> out;
    RaycastHit hit;
    // The angles stop one step short of the full turn: a step of 10 gives 0 to 340. The test for a
    // == 0 keeps one pass even if the step is 360 or more. The step must be above zero, or the
    // loops never end.
    for (int a = 0; a < 360 - step || a == 0; a += step) {
        int b = 0;
        do {
            const Vector3 dir = Quaternion::Euler(static_cast<float>(b), static_cast<float>(a), 0) * Vector3::forward();
            // The first ray to meet a collider supplies its hit and later ones are dropped, so the
            // list is in casting order. The comparison by index in the test below depends on that.
            if (Physics::Raycast(from, dir, hit, radius, ~0, QueryTriggerInteraction::Ignore) &&
                std::none_of(out.begin(), out.end(), [&](const RaycastHit& h) { return h.collider == hit.collider; }))
                out.push_back(hit);
            b += step;
        } while (b < 360 - step);
    }
    return out;
}

TEST_F(AreaDamageTest, RayFansSkipOnlyRaysThatCannotAddAVictim) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Target("near", {1.2f, 0.5f, 0.3f}, {0.4f, 1, 0.4f});
    Target("hidden", {2.0f, 0.5f, 0.3f}, {0.3f, 0.5f, 0.3f});  // behind "near" from most directions
    Target("edge", {0, 0.4f, 2.3f}, {0.2f, 0.2f, 0.2f});        // just inside the burn radius
    Target("far", {0, 0.5f, 6}, {1, 1, 1});                     // out of reach
    auto* turned = Box("turned", {-1.5f, 0.8f, -1}, {2, 0.3f, 0.3f});
    turned->transform()->SetEulerAngles({0, 35, 20});
    auto* body = SceneObject::Create("body");
    body->transform()->SetPosition({-0.5f, 0.3f, 1.4f});
    // Two colliders share this body, so that the rigidbody noted in each hit is compared as well
    // as the collider.
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* limb = SceneObject::Create("limb", body->transform());
    limb->transform()->SetLocalPosition({0, 0.4f, 0});
    limb->AddComponent<CapsuleCollider>()->radius = 0.15f;
    body->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* zone = Box("zone", {0.5f, 0.5f, -1.2f}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Engine::RunFrames(1);
    // Two of the three origins lie inside a collider: the second at the centre of the trigger
    // zone, the third at the centre of "near".
    for (Vector3 from : {Vector3{0, 0.6f, 0}, Vector3{0.5f, 0.5f, -1.2f}, Vector3{1.2f, 0.5f, 0.3f}})
        for (auto [radius, step] : {std::pair{2.0f, 5}, std::pair{2.5f, 10}}) {
            const auto expected = EveryRayOfTheFan(from, radius, step);
            const auto hits = SphereRayCast::Cast(from, Vector3::forward(), radius, step, 0);
            ASSERT_EQ(hits.size(), expected.size()) << from.x << " " << radius;
            for (size_t i = 0; i < hits.size(); ++i) {
                EXPECT_EQ(hits[i].collider, expected[i].collider) << i;
                // Compared without tolerance. The real fan may leave rays out, but those it casts
                // must give the very same floats as the reference, so even a reordered rotation
                // formula can fail here.
                EXPECT_EQ(hits[i].point.x, expected[i].point.x);
                EXPECT_EQ(hits[i].point.y, expected[i].point.y);
                EXPECT_EQ(hits[i].point.z, expected[i].point.z);
                EXPECT_EQ(hits[i].distance, expected[i].distance);
                EXPECT_EQ(hits[i].rigidbody, expected[i].rigidbody);
            }
        }
}

TEST_F(AreaDamageTest, DamageAreaActivationTicksExtendsAndRestarts) {
    auto* victim = Target("v", {1, 0, 0});
    DamageArea* area = nullptr;
    {
        CreationBatch batch;  // fields in place before OnEnable
        area = SceneObject::Create("gas")->AddComponent<DamageArea>();
        // Kept from starting by itself, so that the Deactive call below meets an idle area.
        area->ActiveOnEnable = false;
    }
    int starts = 0, ends = 0, ticks = 0;
    area->StartEvent.AddListener([&] { ++starts; });
    area->EndEvent.AddListener([&] { ++ends; });
    area->TickEvent.AddListener([&] { ++ticks; });
    area->Deactive();
    EXPECT_EQ(ends, 0);  // an idle area raises no end

    area->Activate(3);
    EXPECT_TRUE(area->IsActive());
    // 185 frames are just over the 3 seconds asked for.
    Engine::RunFrames(60 * 3 + 5);
    EXPECT_FALSE(area->IsActive());
    EXPECT_EQ(ends, 1);
    // One tick of slack, because the first tick need not fall on the start; the victim's hits must
    // still match the counted ticks exactly.
    EXPECT_NEAR(ticks, 3, 1);
    EXPECT_EQ(static_cast<int>(victim->hits.size()), ticks);
    EXPECT_EQ(victim->hits[0].Type, DamageTypes::Gas);

    area->Activate(3);
    Engine::RunFrames(60);  // 2 s left
    area->Activate(5);      // extends
    // Still two: extending a running area raises no new start.
    EXPECT_EQ(starts, 2);
    EXPECT_NEAR(area->RemainingTime(), 5, 1e-4f);
    // 282 frames are 4.7 of the 5 seconds. With 2 seconds left the call extended the run, with 0.3
    // left it counts as a new start, so the limit lies somewhere between.
    Engine::RunFrames(60 * 5 - 18);  // 0.3 s left
    area->Activate(5);               // restarts
    EXPECT_EQ(starts, 3);
    area->Deactive();
    // One end came from running out and one from Deactive; the restart in between added none.
    EXPECT_EQ(ends, 2);
}

TEST_F(AreaDamageTest, KillZoneKillsWhatEntersIt) {
    auto* zone = Box("zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    zone->layer = CombatLayers::TriggerVolumes;
    zone->AddComponent<DamageTrigger>();
    auto* faller = SceneObject::Create("faller");
    faller->transform()->SetPosition({0, 3, 0});
    faller->AddComponent<SphereCollider>()->radius = 0.3f;
    faller->AddComponent<Rigidbody>();
    auto* hc = faller->AddComponent<HealthController>();
    // The sphere's underside starts at 2.7 and the zone's top is at 0.5, so it has 2.2 units to
    // fall; 90 frames give it 1.5 seconds.
    Engine::RunFrames(90);
    EXPECT_FLOAT_EQ(hc->Current, 0);
}

namespace {
// A soldier as the body fire sees it: hits it while alive and reports each one.
class Soldier : public SceneComponent, public IDamageable {
public:
    float health = 100;
    SceneEvent<DamageData> DamageEvent;
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData d) override {
        // The dead take no damage and report nothing. The burn is re-armed by reported fire hits,
        // so without this return it would never go out.
        if (health <= 0) return;
        health -= d.Value;
        DamageEvent.Invoke(d);
    }
};
}  // namespace

TEST_F(AreaDamageTest, BurningBodiesTakeFireDamageEverySecondUntilDeath) {
    auto* o = SceneObject::Create("soldier");
    auto* bot = o->AddComponent<Soldier>();
    auto* fire = o->AddComponent<BotBodyFire>();
    // The fire listens to the same event that its own ticks cause, which is how a burn keeps
    // itself going.
    fire->BindBot(bot, bot->DamageEvent);
    int burns = 0;
    fire->BurnEvent.AddListener([&] { ++burns; });
    // Zero damage leaves the health at 100, so only the type of the hit can matter.
    bot->OnDamage(DamageData{DamageTypes::RifleLight, 0});
    bot->OnDamage(DamageData{DamageTypes::Explosion, 0});
    Engine::RunFrames(2);
    EXPECT_FALSE(fire->IsBurning());  // non-fire hits never ignite

    bot->OnDamage(DamageData{DamageTypes::Fire, 0});
    EXPECT_TRUE(fire->IsBurning());
    Engine::RunFrames(60 * 10 + 2);
    EXPECT_NEAR(bot->health, 90, 1);  // one point a second, each tick re-arming the burn
    EXPECT_EQ(burns, 1);
    // With the first 10 seconds this makes 105, enough for 100 points at one a second.
    Engine::RunFrames(60 * 95);
    EXPECT_LE(bot->health, 0);
    Engine::RunFrames(60 * 6);
    EXPECT_FALSE(fire->IsBurning());  // out BurnTime after the last tick
}

TEST_F(AreaDamageTest, AFireHitWithLittleBurnLeftRestartsTheBurn) {
    auto* fire = SceneObject::Create("f")->AddComponent<SkinnedBodyFire>();
    int burns = 0;
    fire->BurnEvent.AddListener([&] { ++burns; });
    fire->Burn(1);
    Engine::RunFrames(42);  // 0.3 s left
    fire->Burn(1);
    // The second event shows a restart at 0.3 seconds left. At 0.8 left the later call raises
    // none, so the limit is between the two.
    EXPECT_EQ(burns, 2);
    Engine::RunFrames(12);  // 0.8 s left: only extends
    fire->Burn(3);
    EXPECT_EQ(burns, 2);
    EXPECT_NEAR(fire->RemainingTime(), 3, 1e-4f);
}
