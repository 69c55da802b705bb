#pragma once
// The parameters of one noise shake added by the level's shake components.
#include "platform/animation/CameraShake.h"

struct ShakeParams {
    float Magnitude = 1;
    float Roughness = 10;
    float FadeInTime = 0.05f;
    float FadeOutTime = 0.3f;
    Vector3 PositionInfluence{0.15f, 0.15f, 0.15f};
    Vector3 RotationInfluence{1, 1, 1};

    // One shake of these parameters at the given amplitude.
    CameraShakeInstance Make(float amplitude) const {
        CameraShakeInstance shake(Magnitude * amplitude, Roughness, FadeInTime, FadeOutTime);
        shake.PositionInfluence = PositionInfluence;
        shake.RotationInfluence = RotationInfluence;
        return shake;
    }
};
