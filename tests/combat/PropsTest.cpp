/*
 * Damages and blows up breakable props and checks when each one gives way, which model it shows
 * and how often it raises its event. Damage is mostly passed straight to OnDamage, so no weapon is
 * involved, while the barrels use real blasts that reach their neighbours. Events are raised at
 * once, but a tower's model switch and a barrel's removal come later, so those tests run frames
 * before looking.
 */
#include "CombatFixture.h"
#include "combat/props/DestructableObject.h"
#include "combat/props/DestructablePartlyObject.h"
#include "combat/props/DestructableTower.h"
#include "combat/props/ExplodingObject.h"

class PropsTest : public CombatTest {};

TEST_F(PropsTest, DestructibleBreaksBelowOneHealthOnce) {
    // The two hits lie on either side of the limit: 99.5 leaves 0.5 and breaks the crate, while 99
    // leaves exactly 1 and does not. Once broken, Health reads 0 and not the 0.5 left over.
    for (float hit : {99.5f, 99.0f}) {
        auto* o = SceneObject::Create("crate");
        auto* normal = SceneObject::Create("normal", o->transform());
        auto* broken = SceneObject::Create("broken", o->transform());
        broken->SetActive(false);
        auto* d = o->AddComponent<DestructableObject>();
        d->NormalView = normal;
        d->DestroyView = broken;
        int events = 0;
        d->DestroyEvent.AddListener([&] { ++events; });
        d->OnDamage(DamageData{DamageTypes::RifleLight, hit});
        const bool destroyed = hit > 99;
        EXPECT_EQ(d->IsDestroyed(), destroyed);
        EXPECT_FLOAT_EQ(d->Health, destroyed ? 0 : 1);
        EXPECT_EQ(broken->activeSelf(), destroyed);
        EXPECT_EQ(normal->activeSelf(), !destroyed);
        // The crate left at 1 breaks on the first of these hits; the second must stay silent. The
        // crate already broken must ignore both, so either way the count is one.
        d->OnDamage(DamageData{DamageTypes::RifleLight, 50});
        d->OnDamage(DamageData{DamageTypes::RifleLight, 50});
        EXPECT_EQ(events, 1);
    }
}

TEST_F(PropsTest, PartlyDamagedModelSwitchesAt80And40And0) {
    std::vector<SceneObject*> roots;
    DestructablePartlyObject* p = nullptr;
    {
        CreationBatch batch;
        auto* o = SceneObject::Create("wall");
        // The parts are listed out of order, so the choice has to come from their thresholds and
        // not from their positions.
        for (const char* n : {"p80", "p0", "p40"}) roots.push_back(SceneObject::Create(n, o->transform()));
        p = o->AddComponent<DestructablePartlyObject>();
        p->Parts = {{roots[0], 80}, {roots[1], 0}, {roots[2], 40}};
    }
    auto shown = [&] {
        std::string s;
        for (auto* r : roots)
            if (r->activeSelf()) s += r->name;
        return s;
    };
    EXPECT_EQ(shown(), "p80");
    // From a health of 100 this leaves 70, under 80 but not under 40, so the 40 part shows. The
    // next 80 goes past zero and shows the last part.
    p->OnDamage(DamageData{DamageTypes::RifleLight, 30});
    EXPECT_EQ(shown(), "p40");
    p->OnDamage(DamageData{DamageTypes::RifleLight, 80});
    EXPECT_EQ(shown(), "p0");
}

TEST_F(PropsTest, TowerFallsOnlyToABigBlastAfterItsDelay) {
    auto* o = SceneObject::Create("tower");
    auto* broken = SceneObject::Create("broken", o->transform());
    broken->SetActive(false);
    auto* t = o->AddComponent<DestructableTower>();
    t->DestroyView = broken;
    int events = 0;
    t->DestroyEvent.AddListener([&] { ++events; });
    t->OnDamage(DamageData{DamageTypes::RifleHard, 500});
    t->OnDamage(DamageData{DamageTypes::Explosion, 99});
    EXPECT_EQ(events, 0);
    t->OnDamage(DamageData{DamageTypes::Explosion, 100});
    EXPECT_EQ(events, 1);
    // The event has already fired, but the broken model appears between frame 110 and frame 125,
    // roughly two seconds after the blast.
    Engine::RunFrames(110);
    EXPECT_FALSE(broken->activeSelf());
    Engine::RunFrames(15);
    EXPECT_TRUE(broken->activeSelf());
}

TEST_F(PropsTest, BarrelsChainAndAScriptedCallPlusAHitInOneFrameExplodesOnce) {
    auto makeBarrel = [&](const char* n, Vector3 p) {
        auto* b = Box(n, p, {0.6f, 1, 0.6f});
        auto* e = b->AddComponent<ExplodingObject>();
        e->Radius = 3;
        e->Damage = 50;
        return e;
    };
    // The barrels are 2 apart, within the radius of 3. The victim is 3.8 from the first but only
    // 1.8 from the second, so its single hit shows that the chain worked.
    auto* a = makeBarrel("a", {0, 0.5f, 0});
    auto* b = makeBarrel("b", {2, 0.5f, 0});
    auto* victim = Target("victim", {3.8f, 1, 0});
    Ref<ExplodingObject> aRef = a;
    int aCount = 0, bCount = 0;
    a->ExplosionEvent.AddListener([&] { ++aCount; });
    b->ExplosionEvent.AddListener([&] { ++bCount; });
    a->Explode();                                          // scripted
    a->OnDamage(DamageData{DamageTypes::RifleLight, 10});  // and shot in the same frame
    b->Explode();                                          // already set off by a's blast
    EXPECT_EQ(aCount, 1);
    EXPECT_EQ(bCount, 1);
    EXPECT_FALSE(a->IsAlive());
    EXPECT_EQ(victim->hits.size(), 1u);  // b's blast; a's did not reach
    Engine::RunFrames(1);
    // IsAlive turns false at once, while the reference is checked only after the frame in which
    // the object is removed.
    EXPECT_FALSE(aRef);
}
