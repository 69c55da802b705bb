// A weapon-range test scene: a floor and walls of two surface materials, a damageable dummy with armor
// behind a shot-through plate, a destructible crate and an exploding barrel, and a rifle on a stand.
#include <memory>

#include "combat/damage/ArmorDataSO.h"
#include "combat/effects/BulletImpactsManager.h"
#include "combat/CombatLayers.h"
#include "combat/props/DestructableObject.h"
#include "combat/props/ExplodingObject.h"
#include "combat/effects/ImpactSounds.h"
#include "combat/damage/ShotThrough.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "content/scenes/FrameSingletons.h"
#include "platform/core/Scene.h"

namespace {
// The range's target: health behind a vest.
class RangeDummy : public SceneComponent, public IDamageable {
public:
    AssetRef<ArmorDataSO> Armor{"Combat/DummyArmor"};
    float Health = 1000;
    float ArmorValue = 100;
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override {
        // Starts as the full hit, so without an armour asset health takes all of it: 1000 less 120
        // leaves 880.
        float value = damage.Value;
        // The armour value goes in twice, as what the vest has now and as the place for what is
        // left of it; value comes back as the part that reaches health.
        if (const ArmorDataSO* a = Armor.Get()) a->Absorb(ArmorValue, damage, value, ArmorValue);
        // Nothing else happens at zero, so the dummy stays up as a target: 50 left and 120 coming
        // through give 0, not -70.
        Health = std::max(0.0f, Health - value);
    }
};

// Made on first use and then shared, so the left wall, the plate and the barrel hold the same
// material object.
std::shared_ptr<PhysicMaterial> Metal() {
    static auto m = std::make_shared<PhysicMaterial>("Metal");
    return m;
}
std::shared_ptr<PhysicMaterial> Concrete() {
    static auto m = std::make_shared<PhysicMaterial>("Concrete");
    return m;
}

// Makes a collider without visuals. An empty material is allowed and leaves the block with no
// surface of its own, as for the right wall and the crate.
SceneObject* Block(const char* name, Vector3 pos, Vector3 size, std::shared_ptr<PhysicMaterial> mat,
                   Transform* parent = nullptr) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(pos);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->sharedMaterial = std::move(mat);
    return o;
}

void BuildWeaponRange() {
    CombatLayers::Setup();
    PlaceFrameSingletons();
    auto* fx = SceneObject::Create("BulletImpactsManager");
    fx->AddComponent<BulletImpactsManager>()->Impacts = AssetRef<ImpactFxSO>("Combat/ImpactFx");
    auto* sounds = fx->AddComponent<ImpactSounds>();
    sounds->Source = fx->AddComponent<AudioSource>();
    sounds->Impacts = AssetRef<ImpactSoundSO>("Combat/ImpactSounds");
    // Listening starts after the source and the sounds are set, so a hit on the channel finds both
    // in place.
    sounds->Listen(Resources::Load<EventSO>("Combat/RifleHit"));

    // One unit high around -0.5, so the top of the floor is at y = 0, the level the other heights
    // here count from.
    Block("Floor", {0, -0.5f, 10}, {20, 1, 40}, Concrete())->GetComponent<BoxCollider>()->walkable = true;
    Block("BackWall", {0, 2, 25}, {20, 5, 1}, Concrete());
    Block("LeftWall", {-10, 2, 10}, {1, 5, 30}, Metal());
    Block("RightWall", {10, 2, 10}, {1, 5, 30}, nullptr);

    auto* dummy = SceneObject::Create("Dummy");
    dummy->transform()->SetPosition({0, 0, 15});
    dummy->AddComponent<RangeDummy>();
    // The colliders sit on children while RangeDummy is on the parent, so whatever handles a hit
    // has to look upward from the collider. Positions are still given in world space, hence z = 15
    // again.
    Block("DummyBody", {0, 1, 15}, {0.6f, 1.4f, 0.4f}, nullptr, dummy->transform())->layer = CombatLayers::EnemyBody;
    Block("DummyHead", {0, 1.9f, 15}, {0.3f, 0.3f, 0.3f}, nullptr, dummy->transform())->layer = CombatLayers::EnemyBody;

    // Stands at z = 12, between the rifle at 0 and the dummy at 15, and reaches up to 2.25, above
    // the head's top at 2.05.
    auto* plate = Block("ShotThroughPlate", {0, 1, 12}, {2, 2.5f, 0.03f}, Metal());
    auto* st = plate->AddComponent<ShotThrough>();
    st->DamagageReduceMultiplier = 0.6f;
    st->Thickness = 0.05f;

    auto* crate = Block("Crate", {-4, 0.5f, 14}, {1, 1, 1}, nullptr);
    auto* d = crate->AddComponent<DestructableObject>();
    d->Health = 80;
    auto* normal = SceneObject::Create("Intact", crate->transform());
    auto* broken = SceneObject::Create("Broken", crate->transform());
    // Only the intact view is active at the start; both views are empty objects.
    broken->SetActive(false);
    d->NormalView = normal;
    d->DestroyView = broken;

    auto* barrel = Block("ExplodingBarrel", {4, 0.6f, 14}, {0.6f, 1.2f, 0.6f}, Metal());
    auto* e = barrel->AddComponent<ExplodingObject>();
    e->Radius = 3;
    e->Damage = 120;
    e->Force = 5;

    auto* stand = SceneObject::Create("RifleStand");
    stand->transform()->SetPosition({0, 1.2f, 0});
    Place("Combat/Rifle_AK", stand->transform());
}

const SceneRecipeRegistration s_range("WeaponRange", &BuildWeaponRange);
}  // namespace
