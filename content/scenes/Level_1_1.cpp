// The mission's first level: a training stretch (targets, the aid kit, a grenade), then one cover on the
// route and three soldiers behind low walls. The game's first run opens with a look over the field.
#include "content/scenes/FirstLevelTutorial.h"
#include "content/scenes/FirstMissionTraining.h"
#include "content/scenes/LevelBuilder.h"
#include "content/scenes/ScriptedScenes.h"
#include "frame/ui/CanvasFader.h"
#include "levels/CinematicSequence.h"
#include "levels/LevelInitializer.h"
#include "levels/LevelManager.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

// The game's first sight, once per install: the camera looks over the field before the level starts.
void PlaceIntro(const LevelParts& parts) {
    auto* intro = SceneObject::Create("CinematicIntro")->AddComponent<CinematicSequence>();
    struct Shot {
        Vector3 at, lookAt, shake;
        float seconds;
    };
    for (const Shot& s : {Shot{{-9, 6, 30}, {0, 0, 14}, {1.5f, 2, 0}, 2.5f}, Shot{{8, 2.2f, 19}, {0, 0.8f, 15}, {1, 1.5f, 0}, 2.0f},
                          Shot{{1.2f, 2.2f, -4.5f}, {0, 1, 8}, {0.5f, 1, 0}, 1.5f}}) {
        Transform* point = ScriptedScenes::CameraPoint("IntroPoint", intro->transform(), s.at, s.lookAt);
        auto* target = point->gameObject()->AddComponent<CinematicCameraTarget>();
        target->Duration = s.seconds;
        target->Damping = 2;
        target->Shake = s.shake;
        intro->CinematicTargets.push_back(target);
    }
    // The first time the level starts when the intro is over; once it was seen, the level starts by itself.
    if (PreferenceStore::HasKey(intro->_ppKey)) return;
    LevelInitializer* initializer = parts.Initializer;
    initializer->AutoStart = false;
    Ref<LevelInitializer> start = initializer;
    intro->OnComplete.AddListener(intro, [start] { if (start) start->StartLevel(); });
    if (CanvasFader* fader = parts.Manager->Fader.Get()) fader->FadeOutWithDeactivate(0);
}

void BuildLevel_1_1() {
    LevelLayout l = LevelLayoutOf("Level_1_1");
    l.Ground = {{{0, -0.5f, 12}, {30, 1, 40}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},      // the player's wall
        {{-4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},    // the soldiers' walls
        {{0, 0.5f, 16}, {1.6f, 1.0f, 0.5f}},
        {{4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},
    };
    // The training stretch comes first until a player has been through it.
    const bool training = !FirstMissionTraining::Seen();
    const int fight = training ? 1 : 0;
    if (training) l.Route.push_back({{0, 0, 0.2f}, T::Empty, D::Up, true});
    l.Route.push_back({{0, 0, 2.3f}, T::Sit, D::Up});
    l.Enemies = {
        {fight, {-5, 0, 22}, {-4, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
        {fight, {0, 0, 23}, {0, 0, 16.7f}, T::Sit, D::Up, false, 100, 2},
        {fight, {5, 0, 22}, {4, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
    };
    // The fight's hints wait for the training to end: one step shows at a time, and the training's comes first.
    Ref<SceneObject> hints = PlaceFirstLevelTutorial(!training);
    l.Wire = [training, hints](const LevelParts& parts) {
        PlaceIntro(parts);
        if (training)
            FirstMissionTraining::Place(parts, 0, [send = parts.SendOn[0], hints] {
                if (send) send();
                StartFirstLevelTutorial(hints.Get());
            });
    };
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_1_1("Level_1_1", &BuildLevel_1_1);
}  // namespace
