#pragma once
// The world box around everything an object tree draws.
#include "platform/core/Math.h"

class SceneObject;

class GOBoundsCalculator {
public:
    // Starts as a zero-size box at the object's position and grows over the renderers of the object and its
    // active children.
    static Bounds Calculate(SceneObject* object);
};
