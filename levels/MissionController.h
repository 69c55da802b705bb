#pragma once
// Holds the mission being played. The state is static: the start-up, the menu's play action and the level
// info screen set it; the level frame and the level analytics read it.
#include "levels/MissionSO.h"
#include "platform/core/Object.h"

class MissionController : public SceneComponent {
public:
    static inline Ref<MissionSO> Selected;
};
