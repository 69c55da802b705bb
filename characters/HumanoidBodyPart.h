#pragma once
// Tags a ragdoll collider with the body part it stands for.
#include "platform/core/Object.h"

class HumanoidBodyPart : public SceneComponent {
public:
    enum PartTypes { None = 0, Head = 1, Body = 2, Hand = 4, Leg = 8 };
    PartTypes PartType = Body;
};
