#pragma once
// Turns a billboard toward the main camera each frame; with XAxis it keeps its roll and turns by Euler
// angles instead.
#include "platform/core/Object.h"

class LookAtCamera : public SceneComponent {
public:
    bool XAxis = false;

    void Start() override;
    void Update() override;

private:
    Ref<Transform> _camera;
};
