#pragma once
// A target reference for the scene to read; no behaviour of its own.
#include "actors/targets/AttackTarget.h"

class AttackReTarget : public SceneComponent {
public:
    Ref<AttackTarget> Target;
};
