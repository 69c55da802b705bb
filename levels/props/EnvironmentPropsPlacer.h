#pragma once
// Scatters copies of prop templates on the ground below it (an authoring tool, not called in play).
// Unlike a plain "until enough" loop it gives up after a bounded number of tries, so ground that accepts
// nothing cannot hang it.
#include <vector>

#include "platform/core/Scene.h"

class EnvironmentPropsPlacer : public SceneComponent {
public:
    static constexpr int MaxAttemptsPerProp = 100;

    Vector3 BoundsSize{10, 10, 10};
    Ref<SceneObject> TargetPlacement;
    Ref<SceneObject> TargetLookat;
    std::vector<ObjectTemplate> Templates;
    int Count = 10;
    float SlopeThreshold = 0.8f, RadiusThreshold = 1, MinScale = 0.8f, MaxScale = 1.2f;

    // Returns how many props were placed.
    int Place();
};
