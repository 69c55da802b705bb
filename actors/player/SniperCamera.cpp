/*
 * Turns pointer drags into a clamped yaw and pitch, and lets Update ease the holder and the field
 * of view towards their targets. InputUpdate sets only the target rotation, so the visible turn
 * follows over later frames.
 */
#include "actors/player/SniperCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

float SniperCamera::ClampAngle(float angle, float min, float max) {
    // k is the whole turn nearest the angle. For a range of -40 to 40, an angle of 350 gives k =
    // 360 and stays 350, within 320 to 400; an angle of 50 gives k = 0 and becomes 40.
    const float k = std::floor((angle - ((min + max) / 2 - 180)) / 360) * 360;
    return std::clamp(angle, k + min, k + max);
}

void SniperCamera::Start() {
    // Without this, Update would turn the holder away from its placed pose before any input.
    if (CameraHolder) targetRotation = CameraHolder->localRotation();
}

void SniperCamera::InputUpdate(Vector2 pointerDelta, float sensetivity) {
    rotationInputOffset.y += pointerDelta.x * sensetivity * Time::deltaTime();
    rotationInputOffset.x -= pointerDelta.y * sensetivity * Time::deltaTime();
    rotationInputOffset.y = ClampAngle(rotationInputOffset.y, HorizontalRange.x, HorizontalRange.y);
    rotationInputOffset.x = ClampAngle(rotationInputOffset.x, VerticalRange.x, VerticalRange.y);
    targetRotation = Quaternion::Euler(rotationInputOffset.x, rotationInputOffset.y, rotationInputOffset.z);
}

void SniperCamera::Update() {
    if (Transform* holder = CameraHolder.Get()) {
        // Critically damped approach: a fixed share of the way each frame, quicker with shorter frames.
        const float smooth = std::max(Time::deltaTime() * 15, 1e-4f);
        // The share is about 0.23 per frame. The floor on smooth avoids dividing by zero while
        // time is stopped, where t becomes 0.
        const float t = 1 - std::exp(-Time::deltaTime() / smooth * 4);
        holder->SetLocalRotation(Quaternion::Slerp(holder->localRotation(), targetRotation, t));
    }
    if (Camera* cam = TargetCamera.Get()) {
        const float target = IsScoped ? ScopedFov : DefaultFov;
        // The zoom runs at 100 degrees per second, so 50 to 15 takes 0.35 s.
        const float step = 100 * Time::deltaTime();
        cam->fieldOfView = cam->fieldOfView < target ? std::min(target, cam->fieldOfView + step)
                                                     : std::max(target, cam->fieldOfView - step);
    }
}
