// The second mission's third level: a compound taken room by room. A soldier kicks over a table for
// cover, the player kicks a door in, takes a guard from behind, is offered a case, swaps his gun for the
// one in a weapons case, picks a shotgun off the floor and clears the last yard.
#include "actors/cameras/CameraOffsetContainer.h"
#include "actors/cameras/CameraOffsetTrigger.h"
#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/weapons/Weapon.h"
#include "content/scenes/LevelBuilder.h"
#include "content/scenes/ScriptedScenes.h"
#include "content/templates/PrimitiveVisuals.h"
#include "levels/cutpoints/CutPoint_Kick.h"
#include "levels/cutpoints/CutPoint_KillByHand.h"
#include "levels/cutpoints/CutPoint_OpenCase.h"
#include "levels/cutpoints/CutPoint_TakeWeaponFromCase.h"
#include "levels/cutpoints/GetWeaponOnFloorCutScene.h"
#include "levels/props/SimpleDoor.h"
#include "levels/props/TriggerEvent.h"
#include "platform/animation/Animation.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;
namespace PV = PrimitiveVisuals;
using namespace ScriptedScenes;

// A panel turning about its hinge (the object's own position).
SimpleDoor* Door(const char* name, Transform* parent, Vector3 hinge, Vector3 size, Vector3 panelOffset, Vector3 opened, Color color) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(hinge);
    PV::Add(o->transform(), PrimitiveType::Cube, size, color, panelOffset);
    auto* door = o->AddComponent<SimpleDoor>();
    door->TransitionSpeed = 6;
    door->OpenedRotation = opened;
    return door;
}

void Wire(const LevelParts& parts) {
    Transform* props = SceneObject::Create("ScriptedProps")->transform();
    std::vector<WayPoint*> stops = parts.Stops;

    // The first wave's right-hand soldier kicks a table over as he takes his cover: a cut point of his own.
    if (SceneObject* kicker = Named(parts.Enemies, "EnemySoldier_1"))
        if (auto* bot = kicker->GetComponent<SimpleBot>(); bot && bot->Controlled && bot->TargetPoint) {
            bot->Controlled->ID = "Bot";
            SimpleDoor* table = Door("KickedTable", props, {3.9f, 0, 11.6f}, {1.4f, 0.06f, 0.8f}, {0, 0.75f, 0}, {-80, 0, 0},
                                     Color(0.45f, 0.3f, 0.18f));
            auto* kick = ShelterOf(bot->TargetPoint.Get())->gameObject()->AddComponent<CutPoint_Kick>();
            kick->GetShelter = ShelterOf(bot->TargetPoint.Get());
            kick->ActorType = CutPoint::ActorTypes::Bot;
            Ref<SimpleDoor> t = table;
            kick->KickEvent.AddListener(kick, [t] { if (t) t->Open(); });
        }

    // Stop 1: the player kicks the door in.
    SimpleDoor* door = Door("Door", props, {-0.8f, 0, 16.4f}, {1.6f, 2.1f, 0.08f}, {0.8f, 1.05f, 0}, {0, -105, 0},
                            Color(0.35f, 0.25f, 0.16f));
    auto* kick = ShelterOf(stops[1])->gameObject()->AddComponent<CutPoint_Kick>();
    kick->GetShelter = ShelterOf(stops[1]);
    Ref<SimpleDoor> doorRef = door;
    kick->KickEvent.AddListener(kick, [doorRef] { if (doorRef) doorRef->Open(); });
    kick->EndEvent.AddListener(kick, parts.SendOn[1]);

    // Stop 2: a guard with his back to the player, taken by hand.
    if (SceneObject* guard = Named(parts.Enemies, "EnemySoldier_2"))
        if (auto* bot = guard->GetComponent<SimpleBot>()) {
            bot->PlayOnStart = false;
            guard->transform()->SetRotation(Quaternion::identity());
            auto* kill = ShelterOf(stops[2])->gameObject()->AddComponent<CutPoint_KillByHand>();
            kill->GetShelter = ShelterOf(stops[2]);
            kill->Bot = bot;
            kill->EndEvent.AddListener(kill, parts.SendOn[2]);
        }

    // Stop 3: a case offered; taken, its money is paid with the win.
    {
        Animator* box = PlaceCase("RewardCase", props, {-3, 0, 25.1f});
        auto* knife = SceneObject::Create("Knife", props);
        PV::Add(knife->transform(), PrimitiveType::Cube, {0.03f, 0.02f, 0.25f}, Color(0.75f, 0.75f, 0.8f));
        auto* open = ShelterOf(stops[3])->gameObject()->AddComponent<CutPoint_OpenCase>();
        open->GetShelter = ShelterOf(stops[3]);
        open->CaseObject = box->gameObject();
        open->KnifeObject = knife;
        open->CameraStartPosition = CameraPoint("CaseCameraStart", props, {-1.2f, 1.9f, 22.6f}, {-3, 0.6f, 25});
        open->OpenCameraPosition = CameraPoint("CaseCameraOpen", props, {-2.2f, 1.3f, 24.0f}, {-3, 0.3f, 25.1f});
        open->OfferDialog = CaseOfferDialog();
        LevelRewards::RewardData money;
        money.Item = AssetRef<RewardItemSO>(LevelAssets::Money);
        money.Purpose = "箱子";
        money.Count = 150;
        open->Rewards = {money};
        open->EndEvent.AddListener(open, parts.SendOn[3]);
    }

    // Stop 4: a weapons case; the player's rifle goes, the case's submachine gun comes.
    {
        Animator* box = PlaceCase("WeaponCase", props, {3, 0, 29.9f});
        auto* take = SceneObject::Create("TakeWeaponPoint", ShelterOf(stops[4])->transform())->AddComponent<CutPoint_TakeWeaponFromCase>();
        take->transform()->SetPosition({3, 0, 29.2f});
        take->GetShelter = ShelterOf(stops[4]);
        take->Case = box;
        take->WeaponInCase = PlaceWeapon("Weapon_UMP", box->transform(), {3, 0.4f, 29.9f});
        take->StartCameraPoint = CameraPoint("WeaponCaseCameraStart", props, {4.6f, 1.9f, 27.0f}, {3, 0.8f, 29.6f});
        take->OpenCameraPoint = CameraPoint("WeaponCaseCameraOpen", props, {3.9f, 1.4f, 28.6f}, {3, 0.4f, 29.9f});
        take->EndEvent.AddListener(take, parts.SendOn[4]);
    }

    // Stop 5: a shotgun lying on the floor goes into the second slot; then on to the last yard.
    {
        auto* pick = ShelterOf(stops[5])->gameObject()->AddComponent<GetWeaponOnFloorCutScene>();
        pick->GetShelter = ShelterOf(stops[5]);
        pick->TargetWeapon = PlaceWeapon("Weapon_SPAS", props, {0.45f, 0.08f, 34.5f});
        pick->TargetSlot = 1;
        pick->NextWaypoint = stops[6];
        pick->EndEvent.AddListener(pick, parts.SendOn[5]);
    }

    // The yard's gate: walking through it pulls the camera wider for the last fight.
    {
        auto* gate = SceneObject::Create("YardGate", props);
        gate->transform()->SetPosition({0, 1, 37});
        auto* box = gate->AddComponent<BoxCollider>();
        box->size = {6, 2, 0.6f};
        box->isTrigger = true;
        auto* wide = SceneObject::Create("WideOffsets", props)->AddComponent<CameraOffsetContainer>();
        auto* def = SceneObject::Create("DefaultOffset", wide->transform())->transform();
        def->SetLocalPosition({1.1f, 0.8f, -3.4f});
        def->SetLocalEulerAngles({9, 0, 0});
        auto* shoot = SceneObject::Create("ShootOffset", wide->transform())->transform();
        shoot->SetLocalPosition({0.95f, 0.6f, -2.4f});
        shoot->SetLocalEulerAngles({5, 0, 0});
        wide->DefaultOffset = def;
        wide->ShootOffset = shoot;
        gate->AddComponent<TriggerEvent>()->TargetTag = "Player";
        gate->AddComponent<CameraOffsetTrigger>()->OffsetContainer = wide;
    }
}

void BuildLevel_2_3() {
    SelectMissionOf("Missions/Mission_2", "Levels/Level_2_3");
    LevelLayout l = LevelLayoutOf("Level_2_3");
    l.Ground = {{{0, -0.5f, 27}, {26, 1, 66}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},    // first stop: a low wall
        {{-3, 0.5f, 12}, {1.6f, 1.0f, 0.5f}},  // the first soldiers' covers
        {{3, 0.5f, 12}, {1.6f, 1.0f, 0.5f}},
        {{-6, 1.5f, 16.4f}, {10.4f, 3, 0.3f}},  // the wall with the door
        {{6, 1.5f, 16.4f}, {10.4f, 3, 0.3f}},
        {{0, 0.5f, 40}, {1.6f, 1.0f, 0.5f}},    // last stop
        {{-5, 0.5f, 49}, {1.6f, 1.0f, 0.5f}},
        {{0, 0.5f, 50}, {1.6f, 1.0f, 0.5f}},
        {{5, 0.5f, 49}, {1.6f, 1.0f, 0.5f}},
    };
    l.Route = {
        {{0, 0, 2.3f}, T::Sit, D::Up},
        {{0, 0, 15.2f}, T::Empty, D::Up, true},   // the door
        {{0, 0, 19.5f}, T::Empty, D::Up, true},   // the guard
        {{-3, 0, 24.2f}, T::Empty, D::Up, true},  // the case
        {{3, 0, 28.4f}, T::Empty, D::Up, true},   // the weapons case
        {{0, 0, 33.8f}, T::Empty, D::Up, true},   // the shotgun on the floor
        {{0, 0, 39.3f}, T::Sit, D::Up},
    };
    l.Enemies = {
        {0, {-3, 0, 17}, {-3, 0, 12.7f}, T::Sit, D::Up, false, 100, 2},
        {0, {3, 0, 17}, {3, 0, 12.7f}, T::Sit, D::Up, false, 100, 2},
        {2, {0, 0, 20.6f}, {0, 0, 20.6f}, T::Empty, D::Up, false, 100, 2},  // the guard
        {6, {-5, 0, 55}, {-5, 0, 49.7f}, T::Sit, D::Up, true, 100, 3},
        {6, {0, 0, 56}, {0, 0, 50.7f}, T::Sit, D::Up, false, 100, 3},
        {6, {5, 0, 55}, {5, 0, 49.7f}, T::Sit, D::Up, false, 100, 3},
    };
    l.GrenadeDelay = 10;
    l.Arsenal.Loadout = {"Weapon_MP5", "Weapon_DualPistols", "", ""};
    l.Wire = &Wire;
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_2_3("Level_2_3", &BuildLevel_2_3);
}  // namespace
