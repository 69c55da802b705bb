#pragma once
// Test scenes: while the right mouse button is held, the mouse turns this object (a camera rig) within
// its ranges, and the player's look-at point follows what the screen centre looks at.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Humanoid;

class MouseLook : public SceneComponent {
public:
    float Sensitivity = 2;
    Vector2 HorizontalRange{-180, 180};
    Vector2 VerticalRange{-60, 60};
    Ref<Humanoid> Player;  // kept for scenes that set it; nothing reads it
    Ref<Transform> PlayerLookat;
    float rotationX = 0;
    float rotationY = 0;

    void Update() override;
    // Clamps an angle to [min, max] shifted by whole turns to the angle's own turn, so 350 against -20..20
    // counts as -10 (the sniper camera's clamp).
    static float ClampAngle(float angle, float min, float max);
};
