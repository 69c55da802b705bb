#pragma once
// A hand-set box in the object's local space, for scene tools; nothing reads it at run time.
#include "platform/core/Object.h"

class ManualBounds : public SceneComponent {
public:
    Bounds Sizes;
};
