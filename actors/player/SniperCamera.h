#pragma once
// The sniper's camera: the player turns it by dragging within yaw and pitch ranges, and the scope zooms in.
#include "platform/core/Scene.h"
#include "platform/render/Rendering.h"

class SniperCamera : public SceneComponent {
public:
    Ref<Camera> TargetCamera;
    Ref<Transform> CameraHolder;
    Vector2 HorizontalRange{-40, 40};
    Vector2 VerticalRange{-20, 20};
    float DefaultFov = 50;
    float ScopedFov = 15;
    bool IsScoped = false;
    Vector3 rotationInputOffset;

    void Start() override;
    void Update() override;
    void InputUpdate(Vector2 pointerDelta, float sensetivity);
    void SetScope(bool scoped) { IsScoped = scoped; }
    // Clamps angle to [min, max] on the turn of the range's centre nearest to it.
    static float ClampAngle(float angle, float min, float max);
    Quaternion TargetRotation() const { return targetRotation; }

private:
    Quaternion targetRotation;
    Quaternion rotationVelocity{0, 0, 0, 0};
};
