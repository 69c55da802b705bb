/*
 * Supplies a small item catalogue that lives in memory. Including the header registers two gun
 * templates, both built from the soldier's rifle with another key. InstallTestCatalogue then adds
 * the item records and, last, the database record that lists them by path. A test has to call it
 * before it looks up items.
 */
#pragma once
// A small item catalogue in memory for the player tests: a gun, a grenade-like gun, an item whose template
// carries no inventory item, outfits, and the aid kit.
#include "platform/core/Assets.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Scene.h"

// The soldier's rifle under the catalogue's key.
inline SceneObject* BuildKeyedRifle(Transform* parent, const char* key) {
    // The rifle template is looked up when a gun is built, not when it is registered, so the order
    // in which static registrations run does not matter.
    SceneObject* o = TemplateRegistry::Find("Rifle")->Build(parent);
    o->GetComponent<Weapon>()->Key = key;
    return o;
}
// Being inline, this is one object however many sources include the header, so the name and id are
// registered once.
inline const TemplateRegistration s_testGun("ActorsTest_Gun", "a3c1e2f0-0000-4000-8000-00000000a002",
                                            [](Transform* p) { return BuildKeyedRifle(p, "Gun"); });
inline const TemplateRegistration s_testGun2("ActorsTest_Gun2", "a3c1e2f0-0000-4000-8000-00000000a003",
                                             [](Transform* p) { return BuildKeyedRifle(p, "Gun2"); });

inline void InstallTestCatalogue() {
    Resources::AddInMemory("ActorsTest/Gun", R"({"$type":"RifleWeaponDataSO","Key":"Gun","ObjectTemplate":"ActorsTest_Gun"})");
    Resources::AddInMemory("ActorsTest/Gun2", R"({"$type":"RifleWeaponDataSO","Key":"Gun2","ObjectTemplate":"ActorsTest_Gun2"})");
    Resources::AddInMemory("ActorsTest/Rock", R"({"$type":"ItemDataSO","Key":"Rock","ObjectTemplate":"ActorsTest_Plain"})");
    Resources::AddInMemory("ActorsTest/Armor", R"({"$type":"ArmorDataSO","ArmorMax":40})");
    // The helmet names its armour by resource path. The armour record is therefore added on its
    // own and left out of the database's list, which holds only the six items.
    Resources::AddInMemory("ActorsTest/Helmet",
                           R"({"$type":"OutfitItemDataSO","Key":"Helmet","ObjectTemplate":"ActorsTest_Plain","ModelType":0,
                               "OutfitType":1,"AddHealth":25,"Armor":"ActorsTest/Armor"})");
    Resources::AddInMemory("ActorsTest/Vest",
                           R"({"$type":"OutfitItemDataSO","Key":"Vest","ObjectTemplate":"ActorsTest_Plain","ModelType":1,
                               "OutfitType":2,"AddHealth":50})");
    Resources::AddInMemory("ActorsTest/Aid",
                           R"({"$type":"ItemDataSO","Key":"UsageItem_AIDKit","StaticParameters":[{"Key":"Health","ValueI":30}]})");
    Resources::AddInMemory("ItemsDatabase", R"({"$type":"ItemsDatabaseSO","Items":["ActorsTest/Gun","ActorsTest/Gun2",
        "ActorsTest/Rock","ActorsTest/Helmet","ActorsTest/Vest","ActorsTest/Aid"]})");
}
