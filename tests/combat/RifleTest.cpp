/*
 * Fires a rifle at boxes and checks where shots land, what damage and events they raise, how they
 * are paced and how the magazine is spent. Some tests call Shoot directly for one immediate shot;
 * others hold the trigger with ActionStart and run frames until ActionEnd. A hit also travels over
 * an event channel to the impact sounds, while the impacts manager places the visual effects and
 * reuses them once their lifetime is over. Frames last 1/60 s, which is what the frame counts are
 * worked out from.
 */
#include <memory>

#include "CombatFixture.h"
#include "platform/core/Time.h"
#include "combat/effects/BulletImpact.h"
#include "combat/effects/BulletImpactsManager.h"
#include "combat/effects/BulletTracer.h"
#include "combat/effects/ImpactSounds.h"
#include "combat/damage/ShotThrough.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "platform/render/Rendering.h"
#include "support/AllocationCounter.h"

namespace {
// Takes both calls a thin target gets from one shot: the inherited recorder keeps the ordinary hit
// in hits, and OnShot keeps its value in shots. Equal indexes in the two lists belong to the same
// shot.
class ThinRecorder : public HitRecorder, public IShotThrough {
public:
    std::vector<float> shots;
    SceneObject* ShotThroughObject() const override { return gameObject(); }
    void OnShot(DamageTypes, float value, Vector3, Vector3, Transform*) override { shots.push_back(value); }
};
}  // namespace

class RifleTest : public CombatTest {
protected:
    Weapon_Rifle* MakeRifle(Vector3 at = {}) {
        auto* o = SceneObject::Create("rifle");
        o->transform()->SetPosition(at);
        auto* r = o->AddComponent<Weapon_Rifle>();
        // The rifle's own transform is the shoot point, so moving or turning the object aims it.
        // Unturned, it fires along +Z.
        r->SetShootPoint(o->transform());
        return r;
    }
};

TEST_F(RifleTest, SpreadStaysInsideTheDiscOfTheAccuracy) {
    // A wide wall 100 ahead: the end point is the aim point's ray meeting it.
    Box("wall", {0, 0, 100.5f}, {200, 200, 1});
    auto* rifle = MakeRifle();
    // Values outside 0 to 1 test the clamp: 2.75 must behave like 1 and -1 like 0. The allowed
    // radii are 0, 0, 10 and 20.
    for (float acc : {1.0f, 2.75f, 0.5f, -1.0f}) {
        rifle->Accuracy = acc;
        float worst = 0;
        for (int i = 0; i < 200; ++i) {
            Vector3 end = rifle->Shoot();
            // Only x and y count, because the aim axis runs along z through the origin.
            worst = std::max(worst, Vector2{end.x, end.y}.magnitude());
        }
        const float r = 20 * (1 - std::clamp(acc, 0.0f, 1.0f));
        EXPECT_LE(worst, r + 1e-3f) << acc;
        // The lower bound catches a spread that is far too narrow. It is skipped at radius 0,
        // where a perfect shot gives 0 and could never be greater than it.
        if (r > 0) {
            EXPECT_GT(worst, r * 0.8f) << acc;
        }
    }
}

TEST_F(RifleTest, AHitDamagesTheNearestDamageableParentAndRaisesChannelsOncePerHit) {
    auto* dummy = SceneObject::Create("dummy");
    auto* rec = dummy->AddComponent<HitRecorder>();
    auto mat = std::make_shared<PhysicMaterial>("Metal");
    // The collider sits on the child and the recorder on its parent, so the damage has to be
    // passed up the hierarchy, while HittedObject must still name the child.
    auto* part = Box("part", {0, 0, 10}, {1, 1, 1}, dummy->transform());
    part->GetComponent<BoxCollider>()->sharedMaterial = mat;
    auto* rifle = MakeRifle();
    rifle->Damage = 20;
    rifle->DamageMultiplier = 1.5f;
    rifle->DamageType = DamageTypes::RifleHard;
    rifle->OwnerID = "Player";
    // The test owns both channels and deletes them at its end, so no shot may be fired after that.
    auto* hitCh = new EventSO();
    auto* dmgCh = new EventSO();
    rifle->HitEvent = AssetRef<EventSO>(hitCh);
    rifle->HitWithDamageEvent = AssetRef<EventSO>(dmgCh);
    std::vector<std::shared_ptr<PhysicMaterial>> mats;
    std::vector<std::string> owners;
    hitCh->Actions.AddListener([&](const std::string&, const EventValues* v) {
        // A failed assertion here leaves only the listener, not the test. The missing entry then
        // shows up in the size checks below.
        ASSERT_TRUE(v && v->size() == 1);
        // any_cast needs exactly the stored type, so the channel must carry the shared pointer
        // itself and not a raw one.
        mats.push_back(std::any_cast<std::shared_ptr<PhysicMaterial>>((*v)[0]));
    });
    dmgCh->Actions.AddListener([&](const std::string&, const EventValues* v) {
        owners.push_back(std::any_cast<std::string>((*v)[0]));
    });
    for (int i = 0; i < 100; ++i) rifle->Shoot();
    ASSERT_EQ(rec->hits.size(), 100u);
    for (auto& h : rec->hits) {
        // Full damage is 20 * 1.5 = 30, and each shot varies between 85% and 100% of it, from 25.5
        // to 30.
        EXPECT_GE(h.Value, 0.85f * 30 - 1e-4f);
        EXPECT_LE(h.Value, 30 + 1e-4f);
        EXPECT_EQ(h.Type, DamageTypes::RifleHard);
        EXPECT_EQ(h.HittedObject.Get(), part->transform());
        EXPECT_NEAR(h.Direction.z, 1, 1e-5f);
        // The box is centred at 10 and is 1 deep, so its front face is at 9.5.
        EXPECT_NEAR(h.Point.z, 9.5f, 1e-3f);
    }
    EXPECT_EQ(mats.size(), 100u);
    EXPECT_EQ(mats[0], mat);
    EXPECT_EQ(owners.size(), 100u);
    EXPECT_EQ(owners[0], "Player");

    // A surface without a material must still raise the channel, with a null pointer as its one
    // value.
    part->GetComponent<BoxCollider>()->sharedMaterial = nullptr;
    rifle->Shoot();
    EXPECT_EQ(mats.back(), nullptr);  // one empty value
    delete hitCh;
    delete dmgCh;
}

TEST_F(RifleTest, AThinDamageableGetsBothCallsWithTheirOwnFactors) {
    auto* thin = Box("thin", {0, 0, 5}, {2, 2, 0.1f})->AddComponent<ThinRecorder>();
    auto* rifle = MakeRifle();
    rifle->Damage = 100;
    for (int i = 0; i < 20; ++i) rifle->Shoot();
    ASSERT_EQ(thin->hits.size(), 20u);
    ASSERT_EQ(thin->shots.size(), 20u);
    int differ = 0;
    // Each of the two calls draws its own random factor, so their values should nearly always
    // differ. A few chance matches are allowed, hence 15 and not 20.
    for (int i = 0; i < 20; ++i) differ += thin->hits[i].Value != thin->shots[i] ? 1 : 0;
    EXPECT_GT(differ, 15);
}

TEST_F(RifleTest, ShotsArePacedByShotsPerMinuteOnScaledTime) {
    Resources::AddInMemory("Test/Rifle", R"({"$type":"RifleWeaponDataSO","Key":"Test_Rifle","Parameters":[
        {"PPKey":"射速","ValueType":"Int","Items":[{"ValueI":600}]},
        {"PPKey":"量","ValueType":"Int","Items":[{"ValueI":30}]},
        {"PPKey":"伤害","ValueType":"Int","Items":[{"ValueI":40}]}]})");
    auto* rifle = MakeRifle();
    rifle->WeaponData = AssetRef<RifleWeaponDataSO>("Test/Rifle");
    // Setting WeaponData is followed by this call, which copies the values into the rifle: 600
    // shots a minute become a delay of 60 / 600 = 0.1 s.
    rifle->ApplyWeaponData();
    EXPECT_FLOAT_EQ(rifle->ShotDelay, 0.1f);
    EXPECT_EQ(rifle->Damage, 40);
    std::vector<float> times;
    rifle->ShootEvent.AddListener([&] { times.push_back(Time::time()); });
    rifle->ActionStart();
    Engine::RunFrames(61);
    rifle->ActionEnd(false);
    ASSERT_GE(times.size(), 8u);
    // A shot can only happen on a frame, so a gap may be off by one frame's length.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1f, 1.0f / 60 + 1e-4f);
    EXPECT_NEAR(static_cast<float>(times.size()), 10, 1);

    Time::SetTimeScale(0.5f);  // half speed: half the shots
    times.clear();
    rifle->ActionStart();
    // 120 frames at half speed are one second of scaled time, so about ten shots are due. Pacing
    // on real time would give about twenty.
    Engine::RunFrames(120);
    rifle->ActionEnd(false);
    // The time scale is global, so it is put back before another test can run with it.
    Time::SetTimeScale(1);
    EXPECT_NEAR(static_cast<float>(times.size()), 10, 1);
}

TEST_F(RifleTest, BurstPausesAreCountedOnTheMagazine) {
    auto* rifle = MakeRifle();
    rifle->ShotDelay = 0.1f;
    rifle->SetCanSwitchFireMode(false);
    // While switching is disabled this call must change nothing. The same call after it is enabled
    // selects Burst.
    rifle->SelectFireMode(1);
    EXPECT_EQ(rifle->FireMode, Weapon_Rifle::FireModeTypes::Auto);
    rifle->SetCanSwitchFireMode(true);
    rifle->SelectFireMode(1);
    ASSERT_EQ(rifle->FireMode, Weapon_Rifle::FireModeTypes::Burst);
    std::vector<std::pair<float, int>> shots;
    rifle->ShootEvent.AddListener([&] { shots.push_back({Time::time(), rifle->Bullets()}); });
    rifle->ActionStart();
    Engine::RunFrames(120);
    // Seven shots give six gaps, and any six in a row contain two burst pauses, so both gap
    // lengths are sure to be tested.
    ASSERT_GE(shots.size(), 7u);
    for (size_t i = 1; i < shots.size(); ++i) {
        const float gap = shots[i].first - shots[i - 1].first;
        // A burst ends where the magazine count divides by three, not after three shots from the
        // trigger pull. A shot recorded with 27 left is followed by the long gap, one with 26 by
        // the short gap.
        const bool afterBurst = shots[i - 1].second % 3 == 0;
        EXPECT_NEAR(gap, afterBurst ? 0.23f : 0.08f, 1.0f / 60 + 1e-4f) << i;
    }
}

TEST_F(RifleTest, MagazineRules) {
    auto* rifle = MakeRifle();
    // Without a delay, a single frame is enough to spend the last round.
    rifle->ShotDelay = 0;
    rifle->SetBullets(1);
    rifle->WithoutReload = true;
    rifle->ActionStart();
    Engine::RunFrames(1);
    // The last round is fired and the magazine is filled again in the same frame.
    EXPECT_EQ(rifle->Bullets(), 30);

    rifle->WithoutReload = false;
    // The trigger is still held from the first part, so this empties the magazine in the middle of
    // firing. Shooting has to stop by itself, before ActionEnd is called.
    rifle->SetBullets(0);
    int shots = 0;
    rifle->ShootEvent.AddListener([&] { ++shots; });
    Engine::RunFrames(5);
    EXPECT_EQ(shots, 0);
    EXPECT_FALSE(rifle->IsShooting);
    rifle->ActionEnd(false);

    rifle->SetBullets(25);
    // Reload takes what fits and returns the rest: 5 of the 20 offered rounds bring 25 up to 30,
    // and 15 come back.
    EXPECT_EQ(rifle->Reload(20), 15);
    EXPECT_EQ(rifle->Bullets(), 30);
}

TEST_F(RifleTest, ImpactsTracersAndSoundsFollowTheSurface) {
    // Being static, each registration is made once and stays in place, even if the test runs again
    // in the same process.
    static TemplateRegistration metalFx("Test/MetalFx", "t-metal", [](Transform* p) {
        auto* o = SceneObject::Create("metal fx", p);
        o->AddComponent<BulletImpact>()->Lifetime = 0.1f;
        return o;
    });
    static TemplateRegistration bareFx("Test/BareFx", "t-bare", [](Transform* p) {
        auto* o = SceneObject::Create("bare fx", p);
        o->AddComponent<BulletImpact>()->Lifetime = 0.1f;
        return o;
    });
    static TemplateRegistration tracer("Test/Tracer", "t-tracer", [](Transform* p) {
        auto* o = SceneObject::Create("tracer", p);
        auto* t = o->AddComponent<BulletTracer>();
        t->Tracer = o->AddComponent<LineRenderer>();
        t->Lifetime = 0.05f;
        return o;
    });
    Resources::AddInMemory("Test/Fx", R"({"$type":"ImpactFxSO","DefaultFx":"Test/BareFx",
        "Impacts":[{"PhysMaterial":"Metal","Fx":"Test/MetalFx"}]})");
    Resources::AddInMemory("Test/ClipA", R"({"$type":"AudioClip"})");
    Resources::AddInMemory("Test/ClipB", R"({"$type":"AudioClip"})");
    Resources::AddInMemory("Test/ClipC", R"({"$type":"AudioClip"})");
    Resources::AddInMemory("Test/Sounds", R"({"$type":"ImpactSoundSO","DefaultSound":"Test/ClipC",
        "Impacts":[{"PhysMaterial":"Metal","Sounds":["Test/ClipA","Test/ClipB","Test/ClipC"]}]})");
    auto* mgr = SceneObject::Create("impacts")->AddComponent<BulletImpactsManager>();
    mgr->Impacts = AssetRef<ImpactFxSO>("Test/Fx");
    auto* sounds = mgr->gameObject()->AddComponent<ImpactSounds>();
    sounds->Source = mgr->gameObject()->AddComponent<AudioSource>();
    // The audio records are shared by the whole process, so old ones are dropped before the clips
    // are counted by index.
    AudioDevice::ClearRecords();
    sounds->Impacts = AssetRef<ImpactSoundSO>("Test/Sounds");
    auto* ch = new EventSO();
    // The rifle's HitEvent is given this same channel below, which is how a hit reaches the
    // sounds.
    sounds->Listen(ch);

    auto metal = std::make_shared<PhysicMaterial>("Metal");
    Box("plate", {0, 0, 10}, {4, 4, 1})->GetComponent<BoxCollider>()->sharedMaterial = metal;
    auto* rifle = MakeRifle();
    rifle->HitEvent = AssetRef<EventSO>(ch);
    rifle->BulletTracer = *TemplateRegistry::Find("Test/Tracer");
    for (int i = 0; i < 4; ++i) rifle->Shoot();
    // No frame has run since the four shots, so no effect can have ended and been reused: there
    // must be one for each.
    EXPECT_EQ(FindObjectsOfType<BulletImpact>().size(), 4u);
    EXPECT_EQ(FindObjectByName("metal fx") != nullptr, true);
    auto tracers = FindObjectsOfType<BulletTracer>();
    ASSERT_EQ(tracers.size(), 4u);
    auto* line = tracers[0]->Tracer.Get();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(1).z, 9.5f, 1e-3f);
    // Clips in turn: the second first, then the third, the first, the second.
    const auto& played = AudioDevice::Records();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0].clip, "ClipB");
    EXPECT_EQ(played[1].clip, "ClipC");
    EXPECT_EQ(played[2].clip, "ClipA");
    EXPECT_EQ(played[3].clip, "ClipB");
    EXPECT_TRUE(played[0].oneShot);

    Box("bare", {0, 0, -10}, {4, 4, 1});  // no material: the default effect
    rifle->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    rifle->Shoot();
    EXPECT_NE(FindObjectByName("bare fx"), nullptr);
    // The reference taken earlier sees records added later, so its last entry is the clip of this
    // shot.
    EXPECT_EQ(played.back().clip, "ClipC");
    // Ten frames are about 0.17 s, longer than the 0.1 s of the impacts and the 0.05 s of the
    // tracers.
    Engine::RunFrames(10);
    EXPECT_TRUE(FindObjectsOfType<BulletImpact>().empty());
    EXPECT_TRUE(FindObjectsOfType<BulletTracer>().empty());
    delete ch;
}

// Effects built ahead when the level starts serve the hits: each placed one lives its lifetime once (its late
// Start must not give it a second life) and goes back for the next hit; a fight within the prebuilt count
// builds nothing.
TEST_F(RifleTest, PrebuiltImpactsServeTheHitsAndLiveOneLifetimeEach) {
    static TemplateRegistration fx("Test/PrebuiltFx", "t-prebuilt-fx", [](Transform* p) {
        auto* o = SceneObject::Create("prebuilt fx", p);
        o->AddComponent<BulletImpact>()->Lifetime = 0.5f;
        return o;
    });
    Resources::AddInMemory("Test/PrebuiltFxSet", R"({"$type":"ImpactFxSO","DefaultFx":"Test/PrebuiltFx"})");
    auto* mgr = SceneObject::Create("impacts")->AddComponent<BulletImpactsManager>();
    mgr->Impacts = AssetRef<ImpactFxSO>("Test/PrebuiltFxSet");
    // The count has to be set before the first frame, in which the stock is built.
    mgr->PrebuiltPerKind = 3;
    Engine::RunFrames(1);
    const ObjectTemplate* kind = TemplateRegistry::Find("Test/PrebuiltFx");
    EXPECT_EQ(mgr->Held(kind), 3u);
    EXPECT_TRUE(FindObjectsOfType<BulletImpact>().empty());  // all switched off

    Box("wall", {0, 0, 10}, {4, 4, 1});
    auto* rifle = MakeRifle();
    // The second round shows that the effects were returned: three more hits are served and the
    // held count stays at three.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 3; ++i) rifle->Shoot();
        EXPECT_EQ(FindObjectsOfType<BulletImpact>().size(), 3u);
        // 0.5 s is 30 frames: still there just before, all gone just after.
        Engine::RunFrames(28);
        EXPECT_EQ(FindObjectsOfType<BulletImpact>().size(), 3u);
        Engine::RunFrames(4);
        EXPECT_TRUE(FindObjectsOfType<BulletImpact>().empty());
        EXPECT_EQ(mgr->Held(kind), 3u);
    }
}

// A kind that holds its full count with every effect still playing places the one placed longest ago at the
// next hit instead of building another; that effect then lives a whole lifetime from its new hit.
TEST_F(RifleTest, AFullKindPlacesItsOldestEffectAgainAndBuildsNone) {
    static TemplateRegistration fx("Test/CappedFx", "t-capped-fx", [](Transform* p) {
        auto* o = SceneObject::Create("capped fx", p);
        o->AddComponent<BulletImpact>()->Lifetime = 0.5f;
        return o;
    });
    Resources::AddInMemory("Test/CappedFxSet", R"({"$type":"ImpactFxSO","DefaultFx":"Test/CappedFx"})");
    auto* mgr = SceneObject::Create("impacts")->AddComponent<BulletImpactsManager>();
    mgr->Impacts = AssetRef<ImpactFxSO>("Test/CappedFxSet");
    mgr->PrebuiltPerKind = 3;
    Engine::RunFrames(1);
    const ObjectTemplate* kind = TemplateRegistry::Find("Test/CappedFx");
    ASSERT_EQ(mgr->Held(kind), 3u);

    // Hits are made up by hand, so each effect can be recognised by its x position without any
    // physics.
    auto at = [](float x) {
        RaycastHit hit;
        hit.point = {x, 0, 0};
        hit.normal = Vector3::up();
        return hit;
    };
    std::vector<SceneObject*> placed;
    for (int i = 0; i < 3; ++i) placed.push_back(BulletImpactsManager::Impact(at(static_cast<float>(i))));
    // The first three effects age ten frames here, which later tells their end apart from that of
    // the ones placed again.
    Engine::RunFrames(10);
    SceneObject* fourth = nullptr;
    SceneObject* fifth = nullptr;
    {
        // The scope covers only the two placements, so building a new effect or growing a list in
        // them would show as an allocation.
        AllocationCounter::Scope counting;
        fourth = BulletImpactsManager::Impact(at(3));
        fifth = BulletImpactsManager::Impact(at(4));
        EXPECT_EQ(counting.Allocations(), 0u);
    }
    EXPECT_EQ(fourth, placed[0]);
    EXPECT_EQ(fifth, placed[1]);
    EXPECT_EQ(fourth->transform()->position(), Vector3(3, 0, 0));
    EXPECT_EQ(mgr->Held(kind), 3u);
    EXPECT_EQ(FindObjectsOfType<BulletImpact>().size(), 3u);

    // 0.5 s is 30 frames: the untouched third ends on its own time, the re-placed two on their new one.
    Engine::RunFrames(25);
    // This is 35 frames after the first three were placed, so the third is past its 30. The other
    // two are only 25 frames into their new life and end in the next eight.
    EXPECT_FALSE(placed[2]->activeSelf());
    EXPECT_TRUE(fourth->activeSelf());
    EXPECT_TRUE(fifth->activeSelf());
    Engine::RunFrames(8);
    EXPECT_FALSE(fourth->activeSelf());
    EXPECT_FALSE(fifth->activeSelf());
}

TEST_F(RifleTest, AnImpactWhoseTimeIsUpIsPlacedAgainForTheNextHitAndEndsAgain) {
    static TemplateRegistration sparks("Test/Sparks", "t-sparks", [](Transform* p) {
        auto* o = SceneObject::Create("sparks", p);
        o->AddComponent<BulletImpact>()->Lifetime = 0.1f;
        auto* ps = SceneObject::Create("burst", o->transform())->AddComponent<ParticleSystem>();
        ps->loop = false;
        // At 200 particles a second, the three frames run before the first check are enough for
        // about ten, and the effect's six-frame lifetime is not over yet.
        ps->rateOverTime = 200;
        return o;
    });
    Resources::AddInMemory("Test/SparksFx", R"({"$type":"ImpactFxSO","DefaultFx":"Test/Sparks"})");
    auto* mgr = SceneObject::Create("impacts")->AddComponent<BulletImpactsManager>();
    mgr->Impacts = AssetRef<ImpactFxSO>("Test/SparksFx");
    RaycastHit hit;
    hit.point = {1, 0, 0};
    hit.normal = Vector3::up();
    SceneObject* first = BulletImpactsManager::Impact(hit);
    Engine::RunFrames(3);
    EXPECT_GT(first->GetComponentInChildren<ParticleSystem>()->particleCount(), 0);
    Engine::RunFrames(10);
    EXPECT_FALSE(first->activeSelf());

    // The new point differs from the old one in every coordinate, so an effect left in its old
    // place would be noticed.
    hit.point = {0, 2, 5};
    SceneObject* again = BulletImpactsManager::Impact(hit);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->position(), hit.point);
    EXPECT_EQ(again->GetComponentInChildren<ParticleSystem>()->particleCount(), 0);  // none left from before
    SceneObject* second = BulletImpactsManager::Impact(hit);  // the first is busy: a new one
    EXPECT_NE(second, first);
    // Three frames are half of the lifetime, so the particles are counted while the effect is
    // still playing. Ten more carry both effects past their end.
    Engine::RunFrames(3);
    EXPECT_GT(again->GetComponentInChildren<ParticleSystem>()->particleCount(), 0) << "plays again";
    Engine::RunFrames(10);
    EXPECT_FALSE(again->activeSelf()) << "its new life ends too";
    EXPECT_FALSE(second->activeSelf());
}
