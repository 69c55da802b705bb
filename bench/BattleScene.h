#pragma once
// The battle scene the battle and allocation benchmarks share: the player in cover at the south end against N
// enemy soldiers in cover rows to the north, over one walkable floor.
#include <algorithm>
#include <chrono>
#include <vector>

#include "actors/targets/ForBotShootTarget.h"
#include "actors/player/PlayerHealth.h"
#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"

namespace bench {
inline constexpr int MeasuredFrames = 600;
inline constexpr int SettleFrames = 600;  // walk-in and the first combat cycles

inline WayPoint* Cover(const char* name, Vector3 at, float yaw) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->transform()->SetEulerAngles({0, yaw, 0});
    o->AddComponent<Shelter>()->Type = Shelter::ShelterType::Stay;
    return o->AddComponent<WayPoint>();
}

inline void Block(Vector3 at, Vector3 size, bool walkable) {
    auto* o = SceneObject::Create(walkable ? "Floor" : "CoverBlock");
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->walkable = walkable;
}

// Sorts the samples in place (a copy made per call upset GCC's free-nonheap-object check once inlined).
inline double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

inline void BuildBattle(int enemies) {
    Block({0, -0.5f, 20}, {120, 1, 120}, true);
    // The player behind a block at the south end, facing north.
    Block({0, 0.5f, -9}, {2, 1, 0.4f}, false);
    const int columns = std::min(enemies, 20);
    for (int i = 0; i < enemies; ++i) {
        float x = (i % columns - (columns - 1) * 0.5f) * 3.0f;
        float z = 10 + (i / columns) * 3.0f;
        Block({x, 0.5f, z - 0.7f}, {1.6f, 1, 0.4f}, false);
    }
    NavMesh::BakeFromColliders();

    SceneObject* p = Instantiate("Soldier");
    auto* player = p->GetComponent<Humanoid>();
    auto* health = p->AddComponent<PlayerHealth>();
    health->Controlled = player;
    player->_iHealth = health;
    if (SceneObject* rifle = Instantiate("Rifle")) {
        player->EquipController->Inventory->SetToSlot(0, rifle->GetComponent<Weapon>(), true);
        player->EquipController->ForceSelectWeapon(0);
    }
    SceneObject::Create("AimPoint", p->transform())->AddComponent<ForBotShootTarget>()->transform()->SetLocalPosition(
        {0, 1.3f, 0});
    player->GoTeleport(Cover("PlayerCover", {0, 0, -10}, 0));
    // The view over the player's shoulder, as every level has one (labels and effects turn to it).
    SceneObject* view = SceneObject::Create("Main Camera");
    view->tag = "MainCamera";
    view->transform()->SetPosition({0.6f, 1.8f, -12});
    view->AddComponent<Camera>();

    for (int i = 0; i < enemies; ++i) {
        float x = (i % columns - (columns - 1) * 0.5f) * 3.0f;
        float z = 10 + (i / columns) * 3.0f;
        SceneObject* e = Instantiate("EnemySoldier");
        if (!e) continue;
        e->transform()->SetPosition({x, 0, z + 1.5f});
        auto* bot = e->GetComponent<SimpleBot>();
        bot->TargetPoint = Cover("EnemyCover", {x, 0, z}, 180);
    }
}

// A fresh engine with the battle built and settled: the soldiers walked in and fighting.
inline void StartBattle(int enemies) {
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    Random::InitState(11);
    BuildBattle(enemies);
    Engine::RunFrames(SettleFrames);
}
}  // namespace bench
