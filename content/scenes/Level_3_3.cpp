// The third mission's last level: the boss. He stands his ground with two soldiers, moves to a second point
// once badly hurt, and never ducks. A cobra crawls out on the rocks as the fight begins.
#include "actors/enemies/Bot_Boss_1.h"
#include "actors/enemies/CobraController.h"
#include "characters/WayPoint.h"
#include "content/scenes/LevelBuilder.h"
#include "content/scenes/Mission3.h"
#include "levels/LevelInitializer.h"
#include "platform/core/Scene.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

WayPoint* BossPoint(Transform* parent, const char* name, Vector3 at) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(at);
    o->transform()->SetEulerAngles({0, 180, 0});
    auto* wp = o->AddComponent<WayPoint>();
    SceneObject::Create("Shelter", o->transform())->AddComponent<Shelter>()->Type = T::Stay;
    return wp;
}

SceneObject* Boss(Transform* parent) {
    WayPoint* first = BossPoint(parent, "BossPoint_0", {1.5f, 0, 19});
    WayPoint* second = BossPoint(parent, "BossPoint_1", {-3.5f, 0, 20});
    SceneObject* o = Place("Boss", parent);
    if (!o) return nullptr;
    o->transform()->SetPosition({1.5f, 0, 26});
    o->transform()->SetEulerAngles({0, 180, 0});
    auto* boss = o->GetComponent<Bot_Boss_1>();
    boss->TargetPoint = first;
    // Badly hurt, he makes for the other point.
    Ref<Bot_Boss_1> bossRef = boss;
    Ref<WayPoint> next = second;
    auto moved = std::make_shared<bool>(false);
    boss->IHealthChangedEvent().AddListener(boss, [bossRef, next, moved](float health) {
        if (*moved || !bossRef || health > bossRef->MaxHealth() * 0.5f || health <= 0) return;
        *moved = true;
        bossRef->SetNextWayPoint(next.Get());
    });
    auto dead = std::make_shared<SceneEvent<>>();
    boss->DeadEvent.AddListener(boss, [dead](DamageData) { dead->Invoke(); });
    Mission3::AnnounceKill(*dead, boss);
    return o;
}

void BuildLevel_3_3() {
    Mission3::SelectMissionOf("Levels/Level_3_3");
    LevelLayout l = LevelLayoutOf("Level_3_3");
    l.Ground = {{{0, -0.5f, 14}, {32, 1, 44}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},
        {{-5, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},
        {{5, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},
    };
    l.Route = {{{0, 0, 2.3f}, T::Sit, D::Up}};
    l.Enemies = {
        {0, {-6, 0, 22}, {-5, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
        {0, {6, 0, 22}, {5, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
    };
    l.Extras = {{0, &Boss}};
    l.Wire = [](const LevelParts& parts) {
        // The rocks lie inside the view from the player's cover: the cobra on them is the nearest target,
        // which the auto-aim takes first, and one off the screen would pin the crosshair to its edge.
        Mission3::PlaceBlock("Rocks", parts.Enemies, {-3, 0.4f, 10}, {3, 0.8f, 2.5f}, Color(0.45f, 0.42f, 0.38f));
        SceneObject* snake = Place("Cobra", parts.Enemies);
        if (!snake) return;
        snake->transform()->SetPosition({-9, 0, 12});
        auto* rock = SceneObject::Create("CobraRock", parts.Enemies);
        rock->transform()->SetPosition({-3, 0.8f, 10});
        rock->transform()->SetEulerAngles({0, 140, 0});
        auto* cobra = snake->GetComponent<CobraController>();
        Ref<CobraController> cobraRef = cobra;
        Ref<Transform> rockRef = rock->transform();
        parts.Initializer->StartEvent.AddListener(cobra, [cobraRef, rockRef] {
            if (cobraRef && rockRef) cobraRef->GoTo(rockRef.Get());
        });
        cobra->DestinationEvent.AddListener(cobra, [cobraRef] {
            if (cobraRef) cobraRef->Terrifield();
        });
    };
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_3_3("Level_3_3", &BuildLevel_3_3);
}  // namespace
