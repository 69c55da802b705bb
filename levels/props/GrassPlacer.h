#pragma once
// Fills a grid around itself with copies of a grass template, each jittered inside its cell and turned
// at random about the vertical axis. Runs when the scene starts.
#include "platform/core/Scene.h"

class GrassPlacer : public SceneComponent {
public:
    ObjectTemplate GrassTemplate;
    float GridStep = 1;
    Vector2 GridSize{5, 5};
    float OffsetY = 0.5f;
    float GizmoSize = 0.1f;  // editor drawing only

    void Start() override { Place(); }
    void Place();
};
