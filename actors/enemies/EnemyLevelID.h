#pragma once
// An identifier the level scene reads off an enemy; no behaviour.
#include "platform/core/Object.h"

class EnemyLevelID : public SceneComponent {
public:
    int Value = -1;
};
