// The third mission's fourth level: a village on the rocks. A cobra crosses the path, the player blows a
// barricade with a charge, frees a hostage with one timed shot, is offered a dog, and holds the square.
#include "actors/enemies/CobraController.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/player/PlayerControllsUI.h"
#include "characters/Humanoid.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "content/scenes/LevelBuilder.h"
#include "content/scenes/Mission3.h"
#include "content/scenes/ScriptedScenes.h"
#include "content/templates/MenuWidgets.h"
#include "content/templates/PrimitiveVisuals.h"
#include "levels/GameCanvas.h"
#include "levels/LevelManager.h"
#include "levels/cutpoints/CutPoint_C4.h"
#include "levels/cutpoints/DogBot.h"
#include "levels/cutpoints/DogUnlockCutscene.h"
#include "levels/scenes/CobraCutscene.h"
#include "levels/scenes/TimingShotGame.h"
#include "platform/animation/Animation.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;
namespace PV = PrimitiveVisuals;
namespace N = ScriptedNames;
using namespace ScriptedScenes;

// Looks the controls up afresh on each call. The result is null without a canvas, without its
// controls object or without the component, so callers test it first.
PlayerControllsUI* Controls() {
    auto* canvas = FindObjectOfType<GameCanvas>(true);
    return canvas && canvas->PlayerControlls ? canvas->PlayerControlls->GetComponent<PlayerControllsUI>() : nullptr;
}

// The timing shot at stop 3: a hostage-taker holds a villager; one well-timed shot frees her. Three
// misses and he fires: the level is lost. Should he fall to anything else, the game simply ends.
void PlaceTimingShot(const LevelParts& parts, Transform* props, std::function<void()>& begin) {
    SceneObject* takerObject = Named(parts.Enemies, "EnemySoldier_2");
    SimpleBot* taker = takerObject ? takerObject->GetComponent<SimpleBot>() : nullptr;
    if (!taker) return;
    taker->PlayOnStart = false;
    auto* hostage = SceneObject::Create("Hostage", props);
    hostage->transform()->SetPosition({1.2f, 0, 25.4f});
    PV::Add(hostage->transform(), PrimitiveType::Capsule, {0.45f, 0.8f, 0.45f}, Color(0.9f, 0.85f, 0.4f), {0, 0.8f, 0});

    RectTransform* canvas = ScriptedCanvas(N::TimingView);
    const Color ring(1, 1, 1, 0.25f);
    RectTransform* frame = MenuWidgets::Box("Ring", canvas->transform(), {0.5f, 0.5f}, {0, 60}, {360, 360}, &ring);
    const Color white(1, 1, 1, 1);
    RectTransform* marker = MenuWidgets::Box(N::Marker, frame->transform(), {0.5f, 0.5f}, {0, 0}, {300, 300}, &white);
    marker->GetComponent<Image>()->raycastTarget = false;
    frame->GetComponent<Image>()->raycastTarget = false;
    Button* tryButton = MenuWidgets::TextButton(N::Try, canvas->transform(), {1, 0}, {-260, 220}, {320, 320}, "开枪",
                                                Color(0.85f, 0.2f, 0.15f, 1), 48);

    auto* game = canvas->gameObject()->AddComponent<TimingShotGame>();
    game->Attempts = 3;
    game->WinThreshold = 0.8f;
    game->VisualizeSpeed = 0.5f;
    game->Visualizer = marker->GetComponent<Image>();
    game->BadSize = {0.25f, 0.25f, 1};
    game->GoodSize = {1, 1, 1};
    game->Player = parts.Player;
    Ref<TimingShotGame> g = game;
    tryButton->onClick.AddListener(game, [g] { if (g) g->Try(); });

    // The game begins once the player stands at the stop: the level's controls make way for the game's own.
    Ref<SceneObject> view = canvas->gameObject();
    Ref<SimpleBot> takerRef = taker;
    // Shared by begin and all copies of finish. A bool captured by value would be copied into each
    // listener, and one ending would not be seen by the others.
    auto over = std::make_shared<bool>(false);
    std::function<void()> sendOn = parts.SendOn[3];
    // Ends the game once, whichever event comes first. The flag is set before anything else is
    // called, so a second ending raised from within, or one that follows later, returns at once
    // and sendOn cannot run twice.
    auto finish = [view, over, sendOn](bool goOn) {
        if (*over) return;
        *over = true;
        if (view) view->SetActive(false);
        if (PlayerControllsUI* c = Controls()) c->Activate();
        if (goOn) sendOn();
    };
    // Runs when the charge scene at stop 2 has ended. A game already over is left alone, a
    // hostage-taker already dead skips the game and sends the player on, and otherwise the level's
    // controls go off before the game's view comes up.
    begin = [view, over, takerRef, finish] {
        if (*over) return;
        if (!takerRef || !takerRef->IsAlive()) {
            finish(true);
            return;
        }
        if (PlayerControllsUI* c = Controls()) c->Deactivate();
        if (view) view->SetActive(true);
    };
    // The kill may raise DeadEvent, whose listener also calls finish(true); the shared flag turns
    // whichever call comes second into a no-op, so the player is sent on once.
    game->WinEvent.AddListener(game, [takerRef, finish] {
        if (takerRef && takerRef->IsAlive()) takerRef->ForceKill();
        finish(true);
    });
    Ref<LevelManager> manager = parts.Manager;
    // finish(false) restores the controls without sending the player on, and sets the flag before
    // LevelEnd, so a later death of the hostage-taker cannot move the player out of a lost level.
    game->LoseEvent.AddListener(game, [finish, manager] {
        finish(false);
        if (manager) manager->LevelEnd(false);
    });
    taker->DeadEvent.AddListener(game, [finish](DamageData) { finish(true); });
}

// Stops and SendOn share the index of l.Route below: 1 is the cobra, 2 the barricade, 3 the timing
// shot, 4 the dog. Each scene calls SendOn for its own stop when it ends.
void Wire(const LevelParts& parts) {
    Transform* props = SceneObject::Create("ScriptedProps")->transform();
    const std::vector<WayPoint*>& stops = parts.Stops;
    Mission3::PlaceBlock("Rocks", props, {-8, 0.4f, 12}, {3, 0.8f, 2.5f}, Color(0.45f, 0.42f, 0.38f));

    // Stop 1: the cobra crosses the path ahead.
    if (SceneObject* snake = Place("Cobra", props)) {
        // Starts beyond the rocks: on the ground plan the line from stop 1 at (0, 9.5) to (-10,
        // 14) is at z 13.1 where x is -8, inside the block, which spans z 10.75 to 13.25.
        snake->transform()->SetPosition({-10, 0, 14});
        auto* scene = SceneObject::Create("CobraScene", props)->AddComponent<CobraCutscene>();
        scene->Player = parts.Player;
        scene->Cobra = snake->GetComponent<CobraController>();
        scene->CobraPoint1 = CameraPoint("CobraPoint1", props, {-2.5f, 0, 12.5f}, {0, 0, 11});
        scene->CobraPoint2 = CameraPoint("CobraPoint2", props, {9, 0, 15}, {12, 0, 16});
        scene->CameraPoint = CameraPoint("CobraCamera", props, {0.6f, 1.5f, 9.6f}, {-2.5f, 0.3f, 12.5f});
        Ref<CobraCutscene> ref = scene;
        Ref<Humanoid> player = parts.Player;
        ShelterOf(stops[1])->EnterEvent.AddListener(scene, [ref, player](SceneObject* who) {
            if (ref && player && who == player->gameObject()) ref->Play();
        });
        scene->EndEvent.AddListener(scene, parts.SendOn[1]);
    }

    // Stop 2: a barricade blown with a charge; the player takes the next cover meanwhile.
    {
        SceneObject* barricade = Mission3::PlaceBlock("Barricade", props, {-2.6f, 0.6f, 20.5f}, {2.2f, 1.2f, 0.6f},
                                                      Color(0.4f, 0.3f, 0.2f));
        auto* c4 = ShelterOf(stops[2])->gameObject()->AddComponent<CutPoint_С4>();
        c4->GetShelter = ShelterOf(stops[2]);
        c4->NextWaypoint = stops[3];
        if (const ObjectTemplate* t = ChargeTemplate()) c4->C4Template = *t;
        Ref<SceneObject> b = barricade;
        c4->ExplodeEvent.AddListener(c4, [b] { if (b) b->SetActive(false); });
        // The blast over, the hostage-taker comes out and the timing shot begins where the player stands.
        std::function<void()> beginShot = [] {};
        // Fills beginShot through the reference, so it has to come before the listener below
        // copies it; the other way round the listener would keep the empty function.
        PlaceTimingShot(parts, props, beginShot);
        std::function<void()> sendOn = parts.SendOn[2];
        // Stop 2 is left first, because beginShot may call SendOn[3] straight away when the
        // hostage-taker is already dead.
        c4->EndEvent.AddListener(c4, [sendOn, beginShot] {
            sendOn();
            beginShot();
        });
    }

    // Stop 4: a dog offered by the villagers.
    {
        auto* dogObject = SceneObject::Create("Dog", props);
        dogObject->transform()->SetPosition({4, 0, 31});
        PV::Add(dogObject->transform(), PrimitiveType::Cube, {0.3f, 0.35f, 0.8f}, Color(0.5f, 0.35f, 0.2f), {0, 0.35f, 0});
        PV::Add(dogObject->transform(), PrimitiveType::Cube, {0.22f, 0.22f, 0.3f}, Color(0.45f, 0.3f, 0.18f), {0, 0.6f, 0.5f});
        auto* animator = dogObject->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load("Dog"));
        auto* dog = dogObject->AddComponent<DogBot>();
        dog->GetAnimator = animator;
        auto* scene = ShelterOf(stops[4])->gameObject()->AddComponent<DogUnlockCutscene>();
        scene->GetShelter = ShelterOf(stops[4]);
        scene->Offer = DogOfferDialog();
        scene->Dog = dog;
        scene->DogTakePoint = CameraPoint("DogTakePoint", props, {1, 0, 30.5f}, {0, 0, 30});
        // The scene's end alone sends the player on; the answer to the offer is not looked at
        // here.
        scene->EndEvent.AddListener(scene, parts.SendOn[4]);
    }
}

void BuildLevel_3_4() {
    Mission3::SelectMissionOf("Levels/Level_3_4");
    LevelLayout l = LevelLayoutOf("Level_3_4");
    l.Ground = {{{0, -0.5f, 22}, {30, 1, 56}}};
    // A sitting place lies 0.7 from its block's centre: the player's stop at z 2.3 is on the near
    // side of the block at 3, the enemies at 13.7 on the far side of those at 13.
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},
        {{-4, 0.5f, 13}, {1.6f, 1.0f, 0.5f}},
        {{4, 0.5f, 13}, {1.6f, 1.0f, 0.5f}},
        {{0, 0.5f, 35}, {1.6f, 1.0f, 0.5f}},
        {{-5, 0.5f, 44}, {1.6f, 1.0f, 0.5f}},
        {{0, 0.5f, 45}, {1.6f, 1.0f, 0.5f}},
        {{5, 0.5f, 44}, {1.6f, 1.0f, 0.5f}},
    };
    // The order is the index Wire uses, so a stop put in between shifts the scenes wired to the
    // later ones. The last flag is set on the four stops that a scene of Wire sends the player on
    // from.
    l.Route = {
        {{0, 0, 2.3f}, T::Sit, D::Up},
        {{0, 0, 9.5f}, T::Empty, D::Up, true},   // the cobra
        {{-1.2f, 0, 19.6f}, T::Empty, D::Up, true},  // the barricade
        {{0, 0, 22.8f}, T::Empty, D::Up, true},  // the timing shot
        {{1.5f, 0, 29.5f}, T::Empty, D::Up, true},  // the dog
        {{0, 0, 34.3f}, T::Sit, D::Up},
    };
    // The hostage-taker is entry 2 counted from 0, in line with the name EnemySoldier_2 that
    // PlaceTimingShot looks up, so keep that place when adding enemies.
    l.Enemies = {
        {0, {-4, 0, 18}, {-4, 0, 13.7f}, T::Sit, D::Up, false, 100, 2},
        {0, {4, 0, 18}, {4, 0, 13.7f}, T::Sit, D::Up, false, 100, 2},
        {3, {0.4f, 0, 25.6f}, {0.4f, 0, 25.6f}, T::Empty, D::Up, false, 100, 2},  // the hostage-taker
        {5, {-5, 0, 50}, {-5, 0, 44.7f}, T::Sit, D::Up, true, 100, 3},
        {5, {0, 0, 51}, {0, 0, 45.7f}, T::Sit, D::Up, false, 100, 3},
        {5, {5, 0, 50}, {5, 0, 44.7f}, T::Sit, D::Up, false, 100, 3},
    };
    l.GrenadeDelay = 10;
    l.Wire = &Wire;
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_3_4("Level_3_4", &BuildLevel_3_4);
}  // namespace
