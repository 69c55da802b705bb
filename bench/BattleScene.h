#pragma once
// The battle scene the battle and allocation benchmarks share: the player in cover at the south end against N
// enemy soldiers in cover rows to the north, each row of twenty on a terrace above the one in front, so that
// no soldier's fire at the player passes through another soldier: every N compares living soldiers only.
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

inline constexpr int RowLength = 20;
inline constexpr float RowSpacing = 3.0f;  // metres between rows, and between soldiers in a row
inline constexpr float FirstRowZ = 10.0f;
inline constexpr float PlayerZ = -10.0f;

// How high each row stands. A soldier's shot leaves its muzzle (1.4 m above its feet) for the player's aim
// point (1.3 m above the ground at the south end) and strays by up to the rifle's spread (3 m in 100 m, at
// the soldiers' accuracy of 0.85); each row is raised until the lowest such shot still passes over the heads
// (2 m above their feet) of every row in front.
inline std::vector<float> TerraceHeights(int rows) {
    constexpr float muzzle = 1.4f, aim = 1.3f, head = 2.0f, spread = 0.03f;
    std::vector<float> h;
    for (int r = 0; r < rows; ++r) {
        const float dr = FirstRowZ + r * RowSpacing - PlayerZ;  // this row's distance to the player
        float need = 0;
        for (int q = 0; q < r; ++q) {
            const float dq = FirstRowZ + q * RowSpacing - PlayerZ;
            // The shot's height over row q, from aim + (h_r + muzzle - aim) * dq / dr - spread * (dr - dq).
            need = std::max(need, (h[q] + head - aim + spread * (dr - dq)) * dr / dq - muzzle + aim);
        }
        h.push_back(need);
    }
    return h;
}

inline Vector3 SoldierSpot(int i, int columns, const std::vector<float>& heights) {
    const int row = i / columns;
    return {(i % columns - (columns - 1) * 0.5f) * RowSpacing, heights[static_cast<size_t>(row)],
            FirstRowZ + row * RowSpacing};
}

// `terraces` false keeps every row on the floor (the area-damage cases were laid out on it: a cloud among the
// first rows, not against a terrace wall).
inline void BuildBattle(int enemies, bool terraces = true) {
    Block({0, -0.5f, 20}, {120, 1, 120}, true);
    // The player behind a block at the south end, facing north.
    Block({0, 0.5f, PlayerZ + 1}, {2, 1, 0.4f}, false);
    const int columns = std::max(1, std::min(enemies, RowLength));
    const int rows = (enemies + columns - 1) / columns;
    const std::vector<float> heights = terraces ? TerraceHeights(std::max(rows, 1)) : std::vector<float>(std::max(rows, 1), 0.0f);
    // The first row stands on the floor; each row behind on its own terrace, as deep as the row spacing.
    for (int r = 1; r < rows && terraces; ++r) {
        const float h = heights[static_cast<size_t>(r)];
        Block({0, (h - 1) * 0.5f, FirstRowZ + r * RowSpacing}, {columns * RowSpacing + 4, h + 1, RowSpacing}, true);
    }
    for (int i = 0; i < enemies; ++i) {
        const Vector3 at = SoldierSpot(i, columns, heights);
        Block({at.x, at.y + 0.5f, at.z - 0.7f}, {1.6f, 1, 0.4f}, false);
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
    player->GoTeleport(Cover("PlayerCover", {0, 0, PlayerZ}, 0));
    // The view over the player's shoulder, as every level has one (labels and effects turn to it).
    SceneObject* view = SceneObject::Create("Main Camera");
    view->tag = "MainCamera";
    view->transform()->SetPosition({0.6f, 1.8f, PlayerZ - 2});
    view->AddComponent<Camera>();

    for (int i = 0; i < enemies; ++i) {
        const Vector3 at = SoldierSpot(i, columns, heights);
        SceneObject* e = Instantiate("EnemySoldier");
        if (!e) continue;
        // Behind its cover on its own terrace: the walk in stays on the row's level.
        e->transform()->SetPosition(at + Vector3{0, 0, 1.0f});
        auto* bot = e->GetComponent<SimpleBot>();
        bot->TargetPoint = Cover("EnemyCover", at, 180);
    }
}

// A fresh engine with the battle built and settled: the soldiers walked in and fighting.
inline void StartBattle(int enemies, bool terraces = true) {
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    Random::InitState(11);
    BuildBattle(enemies, terraces);
    Engine::RunFrames(SettleFrames);
}
}  // namespace bench
