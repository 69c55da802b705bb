/*
 * Tests the fire weapons from shot to aftermath: the gun's pellets and marks, the ground fire and
 * gas cloud that grenades leave, a soldier who keeps burning, and the tracers in flight. The
 * helpers build guns and fires inside a CreationBatch so that their fields are set before they
 * come alive; the tests then step frames and read hits, child objects and times. A Ref turns false
 * once its object is gone, which is how the tests notice that a fire, cloud or tracer has ended.
 * Random draws are seeded by the fixture.
 */
#include <algorithm>
#include <cmath>

#include "CombatFixture.h"
#include "combat/damage/BotBodyFire.h"
#include "combat/effects/BulletTracer.h"
#include "combat/effects/BulletTracerShort.h"
#include "combat/damage/DamageArea.h"
#include "combat/weapons/FireGrenade.h"
#include "combat/weapons/GasGrenade.h"
#include "combat/weapons/SpreadingFire.h"
#include "combat/weapons/Weapon_Firegun.h"
#include "platform/core/Time.h"

namespace {
// Registered before the tests run, so that MakeFiregun can look it up by name. The tests find the
// marks again by the object name "fire dot".
const TemplateRegistration s_fireDot("Test/FireDot", "t-fire-dot", [](Transform* p) { return SceneObject::Create("fire dot", p); });

// A soldier as the body fire sees it: hurt while alive, each hit reported.
class Burnable : public SceneComponent, public IDamageable {
public:
    float health = 100;
    std::vector<DamageData> hits;
    SceneEvent<DamageData> DamageEvent;
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData d) override {
        // After death nothing is subtracted, recorded or reported, so a body fire bound to the
        // event gets no further hits to feed on.
        if (health <= 0) return;
        health -= d.Value;
        hits.push_back(d);
        DamageEvent.Invoke(d);
    }
};

int Count(const std::vector<DamageData>& hits, DamageTypes type) {
    int n = 0;
    for (const auto& h : hits) n += h.Type == type ? 1 : 0;
    return n;
}
}  // namespace

class FireTest : public CombatTest {
protected:
    Weapon_Firegun* MakeFiregun(float fireProbability) {
        Weapon_Firegun* gun = nullptr;
        // The batch lasts until the function returns, by which time the muzzle, the templates and
        // the probability are all in place.
        CreationBatch batch;
        auto* o = SceneObject::Create("firegun");
        gun = o->AddComponent<Weapon_Firegun>();
        auto* muzzle = SceneObject::Create("muzzle", o->transform());
        muzzle->transform()->SetLocalPosition({0, 1, 0});
        gun->SetShootPoint(muzzle->transform());
        gun->BulletTracer = *TemplateRegistry::Find("Combat/BulletTracerShort");
        gun->FireDot = *TemplateRegistry::Find("Test/FireDot");
        gun->FireProbability = fireProbability;
        return gun;
    }
    // Holds the trigger for one frame: exactly one shot.
    static int OneShot(Weapon_Firegun* gun) {
        // Pellets are counted by their tracers. An older tracer that vanished during the step
        // would lower the difference, so callers who shoot repeatedly let some frames pass first.
        const int before = static_cast<int>(FindObjectsOfType<BulletTracerShort>().size());
        gun->ActionStart();
        Engine::Step();
        gun->ActionEnd(false);
        return static_cast<int>(FindObjectsOfType<BulletTracerShort>().size()) - before;
    }
    static SpreadingFire* MakeFire(Vector3 at, float summary, float radius) {
        SpreadingFire* fire = nullptr;
        // Damage and radius must be set before the fire comes alive, hence the batch here too.
        CreationBatch batch;
        auto* o = SceneObject::Create("fire");
        o->transform()->SetPosition(at);
        fire = o->AddComponent<SpreadingFire>();
        fire->SummaryDamage = summary;
        fire->Radius = radius;
        fire->FirePartTemplate = *TemplateRegistry::Find("Combat/FirePart");
        return fire;
    }
};

TEST_F(FireTest, EachShotSendsSevenToTenPelletsThatEachHitOnceAndLeaveAFireMark) {
    auto* target = Target("target", {0, 1, 10}, {3, 3, 0.5f});
    auto* gun = MakeFiregun(0);
    int shots = 0;
    gun->ShootEvent.AddListener([&] { ++shots; });
    std::vector<int> counts;
    // Ten attempts more than there is fuel for, to see what the empty gun does.
    for (int i = 0; i < 40; ++i) {
        Engine::RunFrames(10);  // past the shot delay
        const size_t hitsBefore = target->hits.size();
        const int pellets = OneShot(gun);
        counts.push_back(pellets);
        // The target is 3 units wide and high at a distance of 10, large enough to catch the whole
        // spread.
        EXPECT_EQ(target->hits.size() - hitsBefore, static_cast<size_t>(pellets));  // one tracer, one hit each
    }
    EXPECT_EQ(shots, 30);  // one fuel unit a shot
    EXPECT_EQ(gun->Bullets(), 0);
    // Only the 30 real shots are compared; the zeros of the empty gun would spoil the minimum.
    const auto [lo, hi] = std::minmax_element(counts.begin(), counts.begin() + 30);
    EXPECT_GE(*lo, 7);
    EXPECT_LE(*hi, 10);  // the upper bound is excluded
    // The lowest and highest counts must differ, or the number would be fixed rather than drawn.
    EXPECT_LT(*lo, *hi);
    for (int i = 30; i < 40; ++i) EXPECT_EQ(counts[static_cast<size_t>(i)], 0);  // empty: no more pellets
    EXPECT_EQ(Count(target->hits, DamageTypes::Fire), 0);  // probability 0: never a fire hit
    for (const auto& h : target->hits) {
        EXPECT_EQ(h.Type, DamageTypes::Shotgun);
        // Each pellet draws between 85 % and 100 % of 15, that is 12.75 to 15.
        EXPECT_GE(h.Value, 0.85f * 15 - 1e-4f);
        EXPECT_LE(h.Value, 15 + 1e-4f);
    }
    // One mark per pellet, each stuck to the target just off its face.
    int dots = 0;
    for (Transform* c : target->transform()->children()) {
        if (c->gameObject()->name != "fire dot") continue;
        ++dots;
        // The box is 0.5 deep at z = 10, so its near face is at 9.75, and the mark sits 0.01 in
        // front of it.
        EXPECT_NEAR(c->position().z, 9.75f - 0.01f, 1e-3f);
    }
    EXPECT_EQ(static_cast<size_t>(dots), target->hits.size());
}

TEST_F(FireTest, FireHitsFollowTheProbabilityAndComeAsZeroValueFireAfterTheDamage) {
    for (const float probability : {100.0f, 5.0f}) {
        auto* target = Target("target", {0, 1, 10}, {3, 3, 0.5f});
        auto* gun = MakeFiregun(probability);
        gun->SetBulletMax(1000);
        // The 200 shots of a round must not run out of fuel, or the pellet count below would fall
        // short.
        gun->SetBullets(1000);
        for (int i = 0; i < 200; ++i) {
            Engine::RunFrames(6);
            OneShot(gun);
        }
        const int damaging = Count(target->hits, DamageTypes::Shotgun);
        const int fire = Count(target->hits, DamageTypes::Fire);
        // 200 shots of at least 7 pellets give 1400 or more. A count under 1000 would mean that
        // many attempts did not fire, for example because 6 frames were too few for the shot
        // delay.
        ASSERT_GT(damaging, 1000);
        if (probability >= 100) {
            EXPECT_EQ(fire, damaging);
            // Each fire hit follows its pellet's damage and carries no value of its own.
            for (size_t i = 0; i + 1 < target->hits.size(); i += 2) {
                EXPECT_EQ(target->hits[i].Type, DamageTypes::Shotgun);
                EXPECT_EQ(target->hits[i + 1].Type, DamageTypes::Fire);
                EXPECT_FLOAT_EQ(target->hits[i + 1].Value, 0);
                EXPECT_EQ(target->hits[i + 1].Point, target->hits[i].Point);
            }
        } else {
            // About one in twenty (seeded draws; a wide band around 5 %).
            EXPECT_GT(fire, damaging / 40);
            // Together the bounds allow 2.5 to 10 %: with 1700 pellets, more than 42 and fewer
            // than 170 fire hits.
            EXPECT_LT(fire, damaging / 10);
        }
        Destroy(target->gameObject());
        Destroy(gun->gameObject());
        // The next round puts its target and gun in the same places, so the old pair must be gone
        // first; the step lets the destruction take effect.
        Engine::Step();
    }
}

TEST_F(FireTest, DamageFallsOffWithDistanceAndAMarkRidesOnAMovingTarget) {
    auto* gun = MakeFiregun(0);
    gun->ShootDistance = 20;
    gun->DamageDecay = Curve::Linear(0, 1, 1, 0.2f);
    auto* target = Target("target", {0, 1, 10}, {3, 3, 0.5f});  // near face at 9.75: k = 1 − 0.8 × 9.75 / 20
    OneShot(gun);
    ASSERT_FALSE(target->hits.empty());
    // 0.8 × 9.75 / 20 is 0.39, so k is 0.61 and a pellet does between about 7.8 and 9.15 damage.
    const float k = 1 - 0.8f * 9.75f / 20;
    for (const auto& h : target->hits) {
        EXPECT_GE(h.Value, k * 0.85f * 15 - 1e-3f);
        EXPECT_LE(h.Value, k * 15 + 1e-3f);
    }
    Transform* dot = nullptr;
    for (Transform* c : target->transform()->children())
        if (c->gameObject()->name == "fire dot") dot = c;
    ASSERT_NE(dot, nullptr);
    const Vector3 before = dot->position();
    target->transform()->SetPosition({4, 1, 10});
    Engine::Step();
    // The target moved 4 units along x, and the mark must have moved by just as much.
    EXPECT_NEAR((dot->position() - before).x, 4, 1e-4f);
}

TEST_F(FireTest, SpreadingFireLaysRingsOnTheGroundOnlyWhereThereIsGround) {
    // Ground under the west half only; the east half drops more than 2 units.
    Box("ground west", {-5, -0.5f, 0}, {10, 1, 20});
    // The pit's floor is at y = -3, which is 4 units below the fires at y = 1, while the western
    // ground at 0 is only 1 below.
    Box("pit floor east", {5, -3.5f, 0}, {10, 1, 20});
    auto* full = MakeFire({-5, 1, 0}, 50, 2.5f);
    auto* half = MakeFire({0, 1, 0}, 50, 2.5f);
    auto* tiny = MakeFire({-6, 1, 5}, 50, 1);  // radius not above one step: no flames
    Engine::RunFrames(1);
    // A radius of 2.5 has room for the rings at 1 and 2 but not for one at 3.
    EXPECT_EQ(full->FirePoints().size(), 7u + 13u);  // rings at 1 and 2 units
    for (const Vector3& p : full->FirePoints()) {
        EXPECT_NEAR(p.y, 0, 1e-4f);
        // Distance on the ground from the fire's centre at x = -5; height is left out because the
        // points have dropped to the floor.
        const float r = Vector2{p.x + 5, p.z}.magnitude();
        EXPECT_TRUE(std::fabs(r - 1) < 1e-3f || std::fabs(r - 2) < 1e-3f) << r;
    }
    EXPECT_GT(half->FirePoints().size(), 0u);
    EXPECT_LT(half->FirePoints().size(), 20u);
    // This fire stands right on the edge at x = 0, so each point it keeps must be on the western
    // side.
    for (const Vector3& p : half->FirePoints()) EXPECT_LE(p.x, 1e-3f);
    EXPECT_TRUE(tiny->FirePoints().empty());
    Engine::RunFrames(30);  // one flame every 0.01 s
    // 20 flames need 0.2 seconds at that rate and half a second has passed, so the count has
    // stopped at the number of points.
    EXPECT_EQ(full->SpawnedFires(), 20);
    EXPECT_EQ(full->transform()->childCount(), 20);
}

TEST_F(FireTest, AFireGrenadeBurnsThirtyASecondForFiveTicksAndIsGoneTwoSecondsLater) {
    Box("ground", {0, -0.5f, 0}, {30, 1, 30});
    Engine::RunFrames(70);  // a scene that has run a while: the first tick comes at once
    auto* victim = Target("victim", {1.5f, 1, 0}, {0.6f, 2, 0.6f});
    auto* outside = Target("outside", {8, 1, 0}, {0.6f, 2, 0.6f});
    SceneObject* g = Instantiate("Combat/FireGrenade");
    g->transform()->SetPosition({0, 0.2f, 0});
    auto* grenade = g->GetComponent<FireGrenade>();
    grenade->Damage = 150;
    grenade->ExplosionRadius = 4;
    grenade->Explosion();
    // Looked up with no frame in between: Explosion itself has to create the fire and hand over
    // damage and radius.
    auto* fire = FindObjectOfType<SpreadingFire>();
    ASSERT_NE(fire, nullptr);
    EXPECT_FLOAT_EQ(fire->SummaryDamage, 150);
    EXPECT_FLOAT_EQ(fire->Radius, 4);
    // The fire destroys itself later, so the loop below watches this handle and not the raw
    // pointer.
    Ref<SpreadingFire> ref = fire;
    ASSERT_TRUE(Engine::RunUntil([&] { return !victim->hits.empty(); }, 3));
    // 150 split over five ticks.
    EXPECT_FLOAT_EQ(fire->DamagePart(), 30);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0].Type, DamageTypes::Fire);
    EXPECT_FLOAT_EQ(victim->hits[0].Value, 30);
    std::vector<float> tickTimes{Time::time()};
    size_t seen = 1;
    // Wakes up for each new hit and once more when the fire is gone, which ends the loop. If
    // neither happens within 600 frames, the loop ends as well.
    while (ref && Engine::RunUntil([&] { return !ref || victim->hits.size() > seen; }, 600)) {
        if (victim->hits.size() > seen) {
            seen = victim->hits.size();
            tickTimes.push_back(Time::time());
        }
    }
    const float gone = Time::time();
    ASSERT_EQ(tickTimes.size(), 5u);  // 150 over five ticks
    for (size_t i = 1; i < tickTimes.size(); ++i) EXPECT_NEAR(tickTimes[i] - tickTimes[i - 1], 1, 0.05f);
    // The fire outlives its last tick by 2 seconds without doing more damage.
    EXPECT_NEAR(gone - tickTimes.back(), 2, 0.05f);
    // This box begins at x = 7.7, well beyond the radius of 4.
    EXPECT_TRUE(outside->hits.empty());
}

TEST_F(FireTest, AGasGrenadeLeavesACloudThatTicksItsDamageUntilItFades) {
    auto* victim = Target("victim", {1.5f, 1, 0}, {0.6f, 2, 0.6f});
    auto* outside = Target("outside", {8, 1, 0}, {0.6f, 2, 0.6f});
    SceneObject* g = Instantiate("Combat/GasGrenade");
    g->transform()->SetPosition({0, 1, 0});
    auto* grenade = g->GetComponent<GasGrenade>();
    grenade->Damage = 12;
    grenade->ExplosionRadius = 3;
    grenade->Explosion();
    auto* area = FindObjectOfType<DamageArea>();
    ASSERT_NE(area, nullptr);
    // The cloud must already be live when Explosion returns, with the grenade's damage as its
    // damage per tick.
    EXPECT_TRUE(area->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(area->DamagePerTick, 12);
    EXPECT_FLOAT_EQ(area->Radius, 3);
    EXPECT_TRUE(area->IsActive());
    Ref<DamageArea> ref = area;
    // 182 frames are just over 3 seconds, so the third tick is in and the fourth is not.
    Engine::RunFrames(60 * 3 + 2);
    ASSERT_EQ(victim->hits.size(), 3u);  // one tick a second
    EXPECT_EQ(victim->hits[0].Type, DamageTypes::Gas);
    EXPECT_FLOAT_EQ(victim->hits[0].Value, 12);
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_TRUE(Engine::RunUntil([&] { return !ref; }, 60 * 6));  // the cloud limits its own life
    const size_t total = victim->hits.size();
    EXPECT_GE(total, 7u);
    // Two more seconds would bring two more ticks if anything of the cloud were still at work.
    Engine::RunFrames(120);
    EXPECT_EQ(victim->hits.size(), total);
}

TEST_F(FireTest, ASoldierCaughtInTheFireKeepsBurningASecondAtATimeAfterItDiesDown) {
    Box("ground", {0, -0.5f, 0}, {30, 1, 30});
    Engine::RunFrames(70);
    auto* soldier = Box("soldier", {1.5f, 1, 0}, {0.6f, 2, 0.6f});
    auto* bot = soldier->AddComponent<Burnable>();
    auto* body = soldier->AddComponent<BotBodyFire>();
    // Hits from the ground fire and from the body's own ticks raise the same event, so both keep
    // the burn alive.
    body->BindBot(bot, bot->DamageEvent);
    body->DamagePerTick = 2;
    int burns = 0;
    body->BurnEvent.AddListener([&] { ++burns; });
    auto* fire = MakeFire({0, 0.2f, 0}, 10, 3);  // 2 a tick over five ticks
    Ref<SpreadingFire> ref = fire;
    ASSERT_TRUE(Engine::RunUntil([&] { return body->IsBurning(); }, 3));
    ASSERT_TRUE(Engine::RunUntil([&] { return !ref; }, 60 * 10));
    const int fromFire = Count(bot->hits, DamageTypes::Fire);
    EXPECT_GE(fromFire, 5 + 5);  // five from the ground fire and about one a second from the body
    Engine::RunFrames(60 * 10);
    // The ground fire is gone by now, so these nine or more hits in 10 seconds come from the body
    // alone.
    EXPECT_GE(Count(bot->hits, DamageTypes::Fire), fromFire + 9);
    EXPECT_TRUE(body->IsBurning());
    EXPECT_EQ(burns, 1);  // every hit re-arms the same burn
    // The ground fire took 10 in five ticks, and the body at least 5 + 9 = 14 ticks of 2, which
    // leaves at most 62.
    EXPECT_LE(bot->health, 100 - 10 - 2 * 14);
}

TEST_F(FireTest, TheStreakFliesAtItsSpeedAndStopsWithItsHeadOnTheHit) {
    SceneObject* o = Instantiate("Combat/BulletTracerShort");
    auto* tracer = o->GetComponent<BulletTracerShort>();
    const Vector3 from{0, 1, 0}, to{0, 1, 30};
    tracer->InitTracer(from, to);
    Ref<BulletTracerShort> ref = tracer;
    const float length = tracer->length();
    EXPECT_GE(length, 0.5f);
    EXPECT_LE(length, 2.5f);
    Engine::Step();
    // Measured between two steps rather than from the launch, so what the first step does cannot
    // blur the speed.
    const float z1 = o->transform()->position().z;
    Engine::Step();
    EXPECT_NEAR(o->transform()->position().z - z1, 200 * Time::deltaTime(), 1e-3f);  // MoveSpeed along the shot
    EXPECT_NEAR(o->transform()->position().x, 0, 1e-5f);
    float lastHead = 0;
    int frames = 0;
    while (ref && frames < 60) {
        // The object's position is the tail, so the head is one length further on. It is noted
        // before the step because the tracer may be gone after it.
        lastHead = o->transform()->position().z + length;
        Engine::Step();
        ++frames;
    }
    EXPECT_FALSE(ref);
    EXPECT_NEAR(lastHead, 30, 1e-3f);  // stops on the hit, never beyond
    // At 200 units a second a frame covers about 3.3 units, so the 30 units take some nine frames.
    EXPECT_LE(frames, 12);

    // A hit nearer than the streak is long: the tail stays at the muzzle, nothing flies backward.
    SceneObject* near = Instantiate("Combat/BulletTracerShort");
    auto* shortOne = near->GetComponent<BulletTracerShort>();
    // With all four bounds at 2 the length can only be 2, four times the distance to the hit.
    shortOne->MinLength1 = shortOne->MaxLength1 = shortOne->MinLength2 = shortOne->MaxLength2 = 2;
    shortOne->InitTracer(from, {0, 1, 0.5f});
    Ref<BulletTracerShort> nearRef = shortOne;
    for (int i = 0; i < 5 && nearRef; ++i) {
        EXPECT_GE(near->transform()->position().z, -1e-4f);
        Engine::Step();
    }
    EXPECT_FALSE(nearRef);

    // The plain tracer draws muzzle to hit in world space and lives its lifetime.
    SceneObject* line = Instantiate("Combat/BulletTracer");
    auto* plain = line->GetComponent<BulletTracer>();
    plain->InitTracer(from, to);
    ASSERT_NE(plain->Tracer.Get(), nullptr);
    EXPECT_TRUE(plain->Tracer->useWorldSpace);
    EXPECT_EQ(plain->Tracer->GetPosition(0), from);
    EXPECT_EQ(plain->Tracer->GetPosition(1), to);
    Ref<BulletTracer> lineRef = plain;
    Engine::Step();
    EXPECT_TRUE(lineRef);
    // Five frames in all are about 0.08 seconds, past the lifetime, whereas the single step before
    // was still within it.
    Engine::RunFrames(4);
    EXPECT_FALSE(lineRef);  // 0.05 s
}
