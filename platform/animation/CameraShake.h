#pragma once
// Camera shake: noise-driven shake instances that fade in and out, summed by a shaker onto its transform.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

enum class CameraShakeState { FadingIn, FadingOut, Sustained, Inactive };

class CameraShakeInstance {
public:
    // A one-shot shake: fades in over fadeInTime, then out over fadeOutTime.
    CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    // A sustained shake: stays at full strength until StartFadeOut.
    CameraShakeInstance(float magnitude, float roughness);
    // A decaying bounce along one random direction: `bounces` swings at `frequency` per second.
    static CameraShakeInstance Bounce(float strength, float frequency, int bounces);

    float Magnitude;
    float Roughness;
    float ScaleMagnitude = 1;
    float ScaleRoughness = 1;
    Vector3 PositionInfluence{0.15f, 0.15f, 0.15f};  // metres per unit of shake
    Vector3 RotationInfluence{1, 1, 1};              // degrees per unit of shake
    bool DeleteOnInactive = true;

    // Advances the shake and returns this frame's offset (before the influences). Exactly zero once faded out.
    Vector3 UpdateShake(float dt);
    void StartFadeOut(float fadeOutTime);
    void StartFadeIn(float fadeInTime);

    CameraShakeState CurrentState() const;
    float NormalizedFadeTime() const { return _fade; }
    bool IsShaking() const { return CurrentState() != CameraShakeState::Inactive; }

private:
    friend class CameraShaker;  // keeps blank spares
    CameraShakeInstance() = default;
    float _fadeInDuration = 0;
    float _fadeOutDuration = 0;
    bool _fadingIn = false;
    bool _fadingOut = false;
    bool _sustain = false;
    float _fade = 0;
    float _tick = 0;
    // Bounce form.
    bool _bounce = false;
    float _frequency = 0;
    float _duration = 0;
    float _elapsed = 0;
    Vector3 _direction;
};

namespace CameraShakePresets {
CameraShakeInstance Explosion();
// Strength as the magnitude, fading out over `duration` seconds.
CameraShakeInstance Explosion3D(float strength, float duration);
CameraShakeInstance Bump();
CameraShakeInstance Bounce3D(float strength = 0.425f, float frequency = 10, int bounces = 2);
// Sustained: stop them with StartFadeOut.
CameraShakeInstance RoughDriving();
CameraShakeInstance Earthquake();
CameraShakeInstance HandheldCamera();
CameraShakeInstance Vibration();
}  // namespace CameraShakePresets

// Sums its shakes onto its own local pose in the late step (after camera anchors and level cameras, by a
// high late order) and takes them off again at the start of the next frame, so everything else in the
// frame sees and moves the rest pose.
class CameraShaker : public SceneComponent {
public:
    CameraShaker() { lateOrder = 1000; }

    static Ref<CameraShaker> Instance;

    std::shared_ptr<CameraShakeInstance> Shake(const CameraShakeInstance& shake);
    std::shared_ptr<CameraShakeInstance> ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                   float fadeOutTime);
    std::shared_ptr<CameraShakeInstance> StartShake(float magnitude, float roughness, float fadeInTime);
    const std::vector<std::shared_ptr<CameraShakeInstance>>& ShakeInstances() const { return _shakes; }

    Vector3 positionOffset() const { return _posOffset; }
    Vector3 rotationOffset() const { return _rotOffset; }
    Vector3 restPosition() const { return _restPosition; }
    Quaternion restRotation() const { return _restRotation; }

    // Puts the transform back to the rest pose (unless something else has written it since the shake).
    void RestoreRestPose();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<std::shared_ptr<CameraShakeInstance>> _shakes;
    std::vector<std::shared_ptr<CameraShakeInstance>> _spent;  // finished, kept to be filled again
    static constexpr size_t kSpentKept = 16;
    Vector3 _posOffset, _rotOffset;
    Vector3 _restPosition, _lastPosition;
    Quaternion _restRotation, _lastRotation;
    bool _applied = false;
};
