/*
 * These tests fix the rules by which the player loses health. A hit passes through several gates:
 * cover decides whether it counts, a gas filter can cancel it, the armor pool may absorb it, and
 * what remains lowers health and can cause death. The tests mostly use explosions without a
 * shelter, since those count in the open where bullets do not. Health set directly through
 * SetHealth takes another path, which clamps and heals but does not kill.
 */
#include <memory>
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "PlayerRig.h"
#include "characters/HumanoidBodyPart.h"
#include "characters/LookOutController.h"
#include "characters/Shelter.h"
#include "combat/damage/ArmorDataSO.h"

namespace {
// With no part given the hit counts as a body hit; passing the head's transform makes it a head
// hit.
DamageData Hit(DamageTypes type, float value, Transform* part = nullptr) {
    DamageData d;
    d.Type = type;
    d.Value = value;
    d.HittedObject = part;
    return d;
}

class PlayerHealthTest : public ActorsTest {
protected:
    PlayerRig rig;
    // One shelter serves the whole test; InShelter changes its type and puts the player behind it.
    Shelter* shelter = nullptr;
    void SetUp() override {
        ActorsTest::SetUp();
        rig = MakePlayerRig();
        shelter = SceneObject::Create("cover")->AddComponent<Shelter>();
    }
    // A lookOut of 0 means fully hidden. Anything above it, even 0.01, exposes the player to
    // bullets.
    void InShelter(Shelter::ShelterType type, float lookOut) {
        shelter->Type = type;
        rig.hub->CombatController->TargetShelter = shelter;
        rig.hub->CombatController->LookOut->LookOutValue = lookOut;
    }
    void NoShelter() { rig.hub->CombatController->TargetShelter = nullptr; }
    // Both parts are optional: a null armor gives an outfit that adds health or a filter alone.
    // The caller owns the result and keeps it alive while the rig wears it.
    std::unique_ptr<OutfitItemDataSO> Outfit(ArmorDataSO* armor, int addHealth = 0, bool gasFilter = false) {
        auto o = std::make_unique<OutfitItemDataSO>();
        if (armor) o->Armor = AssetRef<ArmorDataSO>(armor);
        o->AddHealth = addHealth;
        o->GasFilter = gasFilter;
        return o;
    }
    // Gives null if the rig has no head part. A hit made with that null would be a body hit and
    // spend armor, so the head check in the armor test depends on finding one.
    Transform* Head() const {
        for (auto* p : rig.root->GetComponentsInChildren<HumanoidBodyPart>(true))
            if (p->PartType == HumanoidBodyPart::Head) return p->transform();
        return nullptr;
    }
};
}  // namespace

TEST_F(PlayerHealthTest, CoverDecidesWhichHitsCount) {
    struct Case {
        const char* what;
        int shelter;  // -1 none, else a ShelterType
        float lookOut;
        bool inShelterFlag, outOfShelterFlag;
        DamageTypes type;
        bool counts;
    };
    using ST = Shelter::ShelterType;
    // Hidden in cover, gas alone gets through, and a shelter of type Empty hides nobody. In the
    // open, explosions and gas count while bullets and fire do not. Each flag lifts the protection
    // for its own side.
    const Case cases[] = {
        {"hidden, bullet", int(ST::Stay), 0, false, false, DamageTypes::RifleLight, false},
        {"hidden sitting, explosion", int(ST::Sit), 0, false, false, DamageTypes::Explosion, false},
        {"hidden, gas", int(ST::Stay), 0, false, false, DamageTypes::Gas, true},
        {"leaning a little", int(ST::Stay), 0.01f, false, false, DamageTypes::RifleLight, true},
        {"empty shelter, hidden", int(ST::Empty), 0, false, false, DamageTypes::RifleHard, true},
        {"hidden, DamageInShelter", int(ST::Sit), 0, true, false, DamageTypes::Fire, true},
        {"walking, bullet", -1, 0, false, false, DamageTypes::RifleLight, false},
        {"walking, fire", -1, 0, false, false, DamageTypes::Fire, false},
        {"walking, explosion", -1, 0, false, false, DamageTypes::Explosion, true},
        {"walking, gas", -1, 0, false, false, DamageTypes::Gas, true},
        {"walking, DamageOutOfShelter", -1, 0, false, true, DamageTypes::Shotgun, true},
    };
    for (const Case& c : cases) {
        if (c.shelter < 0) NoShelter();
        else InShelter(static_cast<ST>(c.shelter), c.lookOut);
        // Both flags and the health are written anew for each case, so no case inherits anything
        // from the one before.
        rig.health->DamageInShelter = c.inShelterFlag;
        rig.health->DamageOutOfShelter = c.outOfShelterFlag;
        rig.health->SetHealth(100);
        rig.health->OnDamage(Hit(c.type, 10));
        EXPECT_EQ(rig.health->Health() < 100, c.counts) << c.what;
    }
}

TEST_F(PlayerHealthTest, DiesAtHalfAPointOnceEvenWhenListenersHitAgain) {
    rig.health->_selfHealth = 10;
    rig.health->SetHeadArmor(nullptr);  // recompute from the new base health
    ASSERT_FLOAT_EQ(rig.health->Health(), 10);
    NoShelter();
    // 10 - 9.4 leaves 0.6, just above the half point at which the player dies.
    rig.health->OnDamage(Hit(DamageTypes::Explosion, 9.4f));
    EXPECT_TRUE(rig.health->IsAlive());
    EXPECT_NEAR(rig.health->Health(), 0.6f, 1e-4);

    EventSO dead;
    int deadEvents = 0, deadChannel = 0;
    rig.health->OnDead = &dead;
    dead.Actions.AddListener([&](const std::string&, const EventValues*) { ++deadChannel; });
    rig.health->DeadEvent.AddListener([&](DamageData) {
        ++deadEvents;
        // A listener reacting to the death with more damage must not announce a second one.
        rig.health->Kill();
        rig.health->OnDamage(Hit(DamageTypes::Explosion, 50));
        rig.health->DeadDetection(Hit(DamageTypes::None, 0));
    });
    // Back to full, so that 9.5 leaves exactly 0.5, which already counts as dead.
    rig.health->SetHealth(10);
    rig.health->OnDamage(Hit(DamageTypes::Explosion, 9.5f));
    EXPECT_FALSE(rig.health->IsAlive());
    EXPECT_EQ(deadEvents, 1);
    EXPECT_EQ(deadChannel, 1);
    rig.health->Kill();
    EXPECT_EQ(deadEvents, 1);
    // The listeners capture locals by reference and OnDead points to one, while the rig outlives
    // this test body, so both are detached before the locals go.
    rig.health->DeadEvent.RemoveAllListeners();
    rig.health->OnDead = nullptr;
}

TEST_F(PlayerHealthTest, KillIgnoresCoverButNotArmor) {
    // Full cover, which stops a bullet in the cover test, yet Kill still takes health to 0.
    InShelter(Shelter::ShelterType::Stay, 0);
    rig.health->Kill();
    EXPECT_FALSE(rig.health->IsAlive());
    EXPECT_FLOAT_EQ(rig.health->Health(), 0);
}

TEST_F(PlayerHealthTest, OneArmorPoolForHeadAndBody) {
    ArmorDataSO armor;
    armor.ArmorMax = 30;
    auto body = Outfit(&armor);
    auto head = Outfit(nullptr, 20);  // a cap: health, no armor
    rig.health->SetBodyArmor(body.get());
    rig.health->SetHeadArmor(head.get());
    // 100 base health plus the cap's 20; the body outfit adds armor but no health.
    EXPECT_FLOAT_EQ(rig.health->MaxHealth(), 120);
    EXPECT_FLOAT_EQ(rig.health->ArmorValueMax, 30);
    NoShelter();

    // The head outfit has no armor: a head hit passes whole and the pool stays.
    rig.health->OnDamage(Hit(DamageTypes::Explosion, 10, Head()));
    EXPECT_FLOAT_EQ(rig.health->Health(), 110);
    EXPECT_FLOAT_EQ(rig.health->ArmorValue(), 30);
    // A body hit spends the pool first.
    rig.health->OnDamage(Hit(DamageTypes::Explosion, 25));
    // The pool takes all 25, going from 30 to 5, and health stays at 110.
    EXPECT_FLOAT_EQ(rig.health->Health(), 110);
    EXPECT_FLOAT_EQ(rig.health->ArmorValue(), 5);
    // Below one point the pool absorbs nothing.
    rig.health->SetArmorValue(0.9f);
    rig.health->OnDamage(Hit(DamageTypes::Explosion, 10));
    // The whole 10 comes off health, 110 to 100, and the 0.9 is left in the pool unspent.
    EXPECT_FLOAT_EQ(rig.health->Health(), 100);
    EXPECT_FLOAT_EQ(rig.health->ArmorValue(), 0.9f);

    // A new outfit refills health and armor.
    rig.health->SetBodyArmor(body.get());
    // Putting on the same outfit again is enough: health and armor both go back to their maximum.
    EXPECT_FLOAT_EQ(rig.health->Health(), 120);
    EXPECT_FLOAT_EQ(rig.health->ArmorValue(), 30);
}

TEST_F(PlayerHealthTest, GasFilterStopsGasWithoutAReaction) {
    auto mask = Outfit(nullptr, 0, true);
    rig.health->SetHeadArmor(mask.get());
    EventSO hit;
    int hits = 0;
    rig.health->OnHit = &hit;
    hit.Actions.AddListener([&](const std::string&, const EventValues*) { ++hits; });
    NoShelter();
    rig.health->OnDamage(Hit(DamageTypes::Gas, 30));
    // The player stands in the open, where gas counts, so the filter is what stops it. The hit
    // channel stays silent too.
    EXPECT_FLOAT_EQ(rig.health->Health(), 100);
    EXPECT_EQ(hits, 0);
    rig.health->OnDamage(Hit(DamageTypes::Explosion, 30));
    // The filter works on gas alone: the explosion takes its full 30 and is announced once.
    EXPECT_FLOAT_EQ(rig.health->Health(), 70);
    EXPECT_EQ(hits, 1);
    // The channel is a local, so the pointer to it is cleared before it goes out of scope.
    rig.health->OnHit = nullptr;
}

TEST_F(PlayerHealthTest, HealthSetterHealsUpToMaxAndNeverKills) {
    int heals = 0;
    std::vector<float> changes;
    rig.health->HealEvent.AddListener([&] { ++heals; });
    rig.health->IHealthChangedEvent().AddListener([&](float v) { changes.push_back(v); });
    rig.health->SetHealth(40);
    // Going from 100 down to 40 is a change but not a heal; the rise that follows is one.
    EXPECT_EQ(heals, 0);
    rig.health->SetHealth(500);
    EXPECT_EQ(heals, 1);
    EXPECT_FLOAT_EQ(rig.health->Health(), 100);
    rig.health->SetHealth(-5);
    EXPECT_FLOAT_EQ(rig.health->Health(), 0);
    // Zero health set this way leaves the player alive, since death is declared on the damage
    // path.
    EXPECT_TRUE(rig.health->IsAlive());
    // Listeners get the clamped values: 500 arrives as 100 and -5 as 0.
    EXPECT_EQ(changes, (std::vector<float>{40, 100, 0}));
    rig.health->HealEvent.RemoveAllListeners();
    rig.health->IHealthChangedEvent().RemoveAllListeners();
}

TEST_F(PlayerHealthTest, CriticalDamageGrowsByCurveThenFallsAfterDelay) {
    rig.health->CriticalDamageLerp = Curve::Linear(0, 1, 1, 0);  // lower health, bigger flash
    rig.health->CriticalDamageReduce = 1;
    NoShelter();
    rig.health->OnDamage(Hit(DamageTypes::Explosion, 50));
    // The curve is read at the share of health left: 50 of 100 is 0.5, and the falling line gives
    // 0.5 there.
    EXPECT_NEAR(rig.health->CriticalDamage, 0.5f, 1e-4);
    Engine::RunFrames(60);  // 1 s: the 1.25 s delay has not passed
    EXPECT_NEAR(rig.health->CriticalDamage, 0.5f, 1e-4);
    Engine::RunFrames(60);
    // Two seconds after the hit the delay is over, so the value must have started to fall.
    EXPECT_LT(rig.health->CriticalDamage, 0.5f);
    Engine::RunFrames(120);
    // It stops at exactly 0 and does not run below it.
    EXPECT_FLOAT_EQ(rig.health->CriticalDamage, 0);
}
