#pragma once
// Test scenes: keeps a point under the mouse pointer, a fixed distance into the scene.
#include "platform/core/Object.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Input.h"

class LookAtMouseController : public SceneComponent {
public:
    Ref<Transform> FekPoint;
    float FekDistance = 100;

    void Update() override {
        Camera* camera = Camera::main();
        if (!FekPoint || !camera) return;
        const Vector2 mouse = Input::mousePosition();
        FekPoint->SetPosition(camera->ScreenPointToRay({mouse.x, mouse.y, 0}).GetPoint(FekDistance));
    }
};
