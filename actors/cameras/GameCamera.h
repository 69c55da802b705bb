#pragma once
// Binds the level camera to the player at start and hands it back after scripted scenes.
#include "platform/animation/CameraShake.h"
#include "platform/audio/Audio.h"
#include "platform/core/Object.h"

class MainCamera;
class CameraOffsetContainer;
class CameraTarget;
class Humanoid;

class GameCamera : public SceneComponent {
public:
    Ref<MainCamera> Camera;
    Ref<CameraShaker> Shaker;
    Ref<CameraOffsetContainer> DefaultCameraOffsets;
    Ref<Humanoid> Player;
    bool AutoFill = true;
    // Scripted scenes switch these off and on.
    Ref<SceneObject> StepShaker;
    Ref<SceneObject> WeaponShaker;
    // The level's ambience.
    Ref<AudioSource> AmbienceSource;

    void Awake() override;
    // The level camera follows the player's camera target again.
    void SetTargetPlayer();

    CameraTarget* PlayerCameraTarget() const;
};
