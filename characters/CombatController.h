#pragma once
// What the rig reads of a character's cover state.
#include "characters/LookOutController.h"
#include "platform/core/Object.h"

class CombatController : public SceneComponent {
public:
    bool CanEnter = false;
    bool IsEntered = false;
    bool IsReady = false;
    Ref<LookOutController> LookOut;
};
