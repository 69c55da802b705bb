/*
 * Checks what becomes of a single hit: how armour absorbs it, how health is clamped, and how
 * components scale, relay, redirect or pass it on. Known values go in through small hand-built
 * objects, and the results are read from output arguments, listeners or a HitRecorder. No frame is
 * stepped, so every effect has to happen within the call itself.
 */
#include "CombatFixture.h"
#include "combat/damage/ArmorDataSO.h"
#include "combat/effects/BulletImpactsManager.h"
#include "combat/damage/DamageHandler.h"
#include "combat/damage/DamageRetarget.h"
#include "combat/damage/FakeHit.h"
#include "combat/damage/HealthController.h"
#include "combat/damage/HitDamageDetector.h"
#include "combat/damage/ShotThrough.h"

class DamageModelTest : public CombatTest {};

TEST_F(DamageModelTest, ArmorAbsorbsPerDamageTypeAndNeverGoesNegative) {
    auto* table = new ArmorAbsorptionTableSO();
    // The test owns this table: it is made with new, used through the AssetRef by the cases, and
    // deleted only after the last of them.
    table->Items.push_back({DamageTypes::RifleLight, 0.4f, 0.5f});
    ArmorDataSO withTable, bare;
    withTable.AbsorptionTable = AssetRef<ArmorAbsorptionTableSO>(table);
    struct Case { const ArmorDataSO* armor; float armorValue; DamageTypes type; float hit; float damage; float left; };
    // With the table, a hit of 20 lets 20 × (1 - 0.4) = 12 through and costs 20 × 0.5 = 10 armour,
    // so 100 becomes 90 and 5 stops at 0. An armour of 0.5 counts as none. Without a table armour
    // and damage cancel point for point: 25 against 10 leaves 15, while gas passes whole.
    const Case cases[] = {
        {&withTable, 0.5f, DamageTypes::RifleLight, 20, 20, 0.5f},   // no armor left
        {&withTable, 100, DamageTypes::RifleLight, 20, 12, 90},
        {&withTable, 5, DamageTypes::RifleLight, 20, 12, 0},          // armor runs out, full cut still applies
        {&withTable, 100, DamageTypes::Fire, 20, 20, 100},            // no entry: untouched
        {&bare, 10, DamageTypes::Explosion, 25, 15, 0},
        {&bare, 10, DamageTypes::Gas, 25, 25, 10},
        {&bare, 50, DamageTypes::RifleHard, 25, 0, 25},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output that Absorb failed to write would show up.
        float dmg = -1, armor = -1;
        c.armor->Absorb(c.armorValue, DamageData{c.type, c.hit}, dmg, armor);
        EXPECT_FLOAT_EQ(dmg, c.damage) << static_cast<int>(c.type) << " " << c.armorValue;
        EXPECT_FLOAT_EQ(armor, c.left) << static_cast<int>(c.type) << " " << c.armorValue;
    }
    delete table;
}

TEST_F(DamageModelTest, ArmorAssetsLoadFromJson) {
    // Same figures as in the test above, but the type is stored as a number. It has to come out as
    // RifleLight, or the hit of 20 would find no entry and pass whole.
    Resources::AddInMemory("Test/Table", R"({"$type":"ArmorAbsorptionTableSO","Items":[{"DamageType":2,"AbsorptionValue":0.4,"ArmorDamageMultiplier":0.5}]})");
    Resources::AddInMemory("Test/Armor", R"({"$type":"ArmorDataSO","ArmorMax":80,"AbsorptionTable":"Test/Table"})");
    auto* armor = Resources::Load<ArmorDataSO>("Test/Armor");
    ASSERT_NE(armor, nullptr);
    EXPECT_EQ(armor->ArmorMax, 80);
    float dmg = 0, left = 0;
    // The armour passed in is 100 although ArmorMax is 80: Absorb works on the value it is given
    // and does not cap it, hence 90 left.
    armor->Absorb(100, DamageData{DamageTypes::RifleLight, 20}, dmg, left);
    EXPECT_FLOAT_EQ(dmg, 12);
    EXPECT_FLOAT_EQ(left, 90);
}

TEST_F(DamageModelTest, RelaysClampScaleAndForward) {
    auto* hc = SceneObject::Create("hc")->AddComponent<HealthController>();
    hc->Max = 50;
    hc->Current = 10;
    hc->OnDamage(DamageData{DamageTypes::RifleLight, 30});
    EXPECT_FLOAT_EQ(hc->Current, 0);
    // Healing works from zero health and stops at Max, so only 50 of the 100 points are kept.
    hc->Add(100);
    EXPECT_FLOAT_EQ(hc->Current, 50);

    auto* det = SceneObject::Create("det")->AddComponent<HitDamageDetector>();
    det->DamageMultiplier = 2.25f;
    float seen = 0;
    det->HitEvent.AddListener([&](DamageData d) { seen = d.Value; });
    det->OnDamage(DamageData{DamageTypes::RifleLight, 10});
    EXPECT_FLOAT_EQ(seen, 22.5f);

    auto* handler = SceneObject::Create("h")->AddComponent<DamageHandler>();
    int raised = 0;
    // Counts only events whose value is still 7, so a handler that altered the damage would fail
    // too.
    handler->DamageEvents.AddListener([&](DamageData d) { raised += d.Value == 7 ? 1 : 0; });
    handler->OnDamage(DamageData{DamageTypes::Fire, 7});
    EXPECT_EQ(raised, 1);
}

TEST_F(DamageModelTest, RetargetPassesOnAndCutsLoopsBackToItself) {
    auto* victim = SceneObject::Create("victim")->AddComponent<HitRecorder>();
    auto* relay = SceneObject::Create("relay")->AddComponent<DamageRetarget>();
    relay->Target = victim->gameObject();
    relay->OnDamage(DamageData{DamageTypes::RifleLight, 5});
    EXPECT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(relay->GetDamagedObject(), victim->gameObject());

    relay->Target = nullptr;  // swallows
    relay->OnDamage(DamageData{DamageTypes::RifleLight, 5});

    // Capturing starts here so that only the two loops below can supply the warnings.
    LogCapture log;
    relay->Target = relay->gameObject();  // used to recurse until the stack ran out
    relay->OnDamage(DamageData{DamageTypes::RifleLight, 5});
    auto* other = SceneObject::Create("other")->AddComponent<DamageRetarget>();
    other->Target = relay->gameObject();
    // Now the loop takes two steps, from relay to other and back, which a mere check for targeting
    // oneself would miss.
    relay->Target = other->gameObject();
    relay->OnDamage(DamageData{DamageTypes::RifleLight, 5});
    // Still one: neither the null target nor the loops reached the victim.
    EXPECT_EQ(victim->hits.size(), 1u);
    EXPECT_GE(log.Count(LogLevel::Warning), 2);
}

TEST_F(DamageModelTest, FakeHitAndShotThroughReachTheDamageableBehind) {
    auto* parent = SceneObject::Create("dummy");
    auto* rec = parent->AddComponent<HitRecorder>();
    // The collider is on a child and the recorder on its parent, so a hit has to climb the
    // hierarchy to be noted.
    auto* body = Box("body", {0, 0, 10}, {1, 2, 1}, parent->transform());
    auto* plate = Box("plate", {0, 0, 5}, {2, 2, 0.05f});
    auto* st = plate->AddComponent<ShotThrough>();
    st->DamagageReduceMultiplier = 0.5f;
    st->Thickness = 0.2f;

    auto* shooter = SceneObject::Create("shooter");
    auto* fake = shooter->AddComponent<FakeHit>();
    fake->ShootPoint = shooter->transform();
    fake->hitValue = 30;
    fake->DamageType = DamageTypes::RifleHard;
    // Switched off so that the first shot, along z from the origin, meets the body directly.
    plate->SetActive(false);
    fake->MakeHit();
    ASSERT_EQ(rec->hits.size(), 1u);
    EXPECT_FLOAT_EQ(rec->hits[0].Value, 30);
    // The damage goes to the parent, but the hit names the transform of the collider that was
    // struck.
    EXPECT_EQ(rec->hits[0].HittedObject.Get(), body->transform());
    EXPECT_NEAR(rec->hits[0].Direction.z, 1, 1e-5f);

    plate->SetActive(true);
    // OnShot is called by hand with the point on the plate's near face, 5 - 0.05 / 2 = 4.975. Half
    // of the 20 must arrive at the body behind.
    st->OnShot(DamageTypes::RifleLight, 20, {0, 0, 1}, {0, 0, 4.975f}, plate->transform());
    ASSERT_EQ(rec->hits.size(), 2u);
    EXPECT_FLOAT_EQ(rec->hits[1].Value, 10);
    EXPECT_EQ(rec->hits[1].Type, DamageTypes::RifleLight);
}
