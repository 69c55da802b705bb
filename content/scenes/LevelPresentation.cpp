/*
 * Wires the level's feedback, camera shakes, wind, impact sounds and passing bullets, to the
 * objects and event channels that trigger it. The camera function needs a valid camera whose
 * Player is already set, as it reads that once to find the footstep channel. Shots reach the whizz
 * through each gun's own event, while impacts and steps come through shared channels.
 */
#include "content/scenes/LevelPresentation.h"

#include "actors/cameras/GameCamera.h"
#include "actors/cameras/MainCamerStepShake.h"
#include "actors/cameras/MainCamera.h"
#include "actors/cameras/MainCameraGunShake.h"
#include "characters/Humanoid.h"
#include "combat/effects/FootstepsSound.h"
#include "combat/effects/ImpactSounds.h"
#include "combat/effects/Whiz.h"
#include "combat/weapons/Weapon.h"
#include "actors/enemies/SimpleBot.h"
#include "frame/EventSO.h"
#include "frame/EventSOListener.h"
#include "platform/animation/CameraShake.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"

void PlaceCameraFeel(GameCamera* camera) {
    SceneObject* cameraObject = camera->gameObject();
    // The shaker sits on the camera itself: it adds its offsets after the level camera has placed it and
    // takes them off again before the next frame's placement.
    auto* shaker = cameraObject->AddComponent<CameraShaker>();
    camera->Shaker = shaker;

    auto* gun = SceneObject::Create("WeaponShaker", cameraObject->transform());
    auto* gunShake = gun->AddComponent<MainCameraGunShake>();
    gunShake->Camera = camera;
    // A small kick per shot: felt, not blurring the aim.
    gunShake->shakeParams.Magnitude = 0.6f;
    gunShake->shakeParams.Roughness = 12;
    // A kick rises in 0.02 and fades in 0.18, so a single shot's shake is over in about 0.2
    // seconds.
    gunShake->shakeParams.FadeInTime = 0.02f;
    gunShake->shakeParams.FadeOutTime = 0.18f;
    gunShake->shakeParams.PositionInfluence = {0.03f, 0.03f, 0.03f};
    gunShake->shakeParams.RotationInfluence = {0.6f, 0.4f, 0.2f};
    camera->WeaponShaker = gun;

    // Created in any case, but without a player, a FootstepsSound or its step channel no listener
    // is added and footsteps do not trigger it.
    auto* step = SceneObject::Create("StepShaker", cameraObject->transform());
    auto* stepShake = step->AddComponent<MainCamerStepShake>();
    camera->StepShaker = step;
    // The player's footsteps bounce the view a little.
    if (Humanoid* player = camera->Player.Get())
        if (auto* steps = player->GetComponent<FootstepsSound>(); steps && steps->OnStep.Get()) {
            auto* l = step->AddComponent<EventSOListener>();
            l->Listen = steps->OnStep;
            Ref<MainCamerStepShake> shakeRef = stepShake;
            l->CallEvent.AddListener(stepShake, [shakeRef](const std::string&, const EventValues*) {
                if (shakeRef) shakeRef->Shake();
            });
        }

    auto* ambience = SceneObject::Create("Ambience", cameraObject->transform())->AddComponent<AudioSource>();
    ambience->clip = Resources::Load<AudioClip>("Combat/AmbienceWind");
    ambience->loop = true;
    ambience->volume = 0.35f;
    camera->AmbienceSource = ambience;
}

void PlaceImpactSounds(SceneObject* on) {
    auto* sounds = on->AddComponent<ImpactSounds>();
    sounds->Source = on->AddComponent<AudioSource>();
    // The source is there for impacts to use and must stay silent when the level starts.
    sounds->Source->playOnAwake = false;
    sounds->Impacts = AssetRef<ImpactSoundSO>("Combat/ImpactSounds");
    sounds->Listen(Resources::Load<EventSO>("Combat/RifleHit"));
}

void BindWhizzes(SceneObject* player, SceneObject* soldier) {
    Whiz* whiz = player ? player->GetComponent<Whiz>() : nullptr;
    Weapon* gun = soldier ? SimpleBot::GetWeaponInChilds(soldier->transform()) : nullptr;
    // The whizz is looked for on the player itself, the gun among the soldier's children. If
    // either is missing, nothing is bound.
    if (!whiz || !gun) return;
    Ref<Whiz> whizRef = whiz;
    gun->ShootEvent.AddListener(whiz, [whizRef] {
        // Drawn anew for each shot: a burst of ten gives about three whizzes on average, but may
        // give none.
        if (whizRef && Random::value() < 0.3f) whizRef->PlayWhiz();
    });
}
