#pragma once
// Inspection aid: shows the level the player's stats give for a chosen total.
#include "platform/core/Object.h"

class UserStatsTest : public SceneComponent {
public:
    int TextExp = 0;
    int CalculatedOfExpLevel = 0;

    void Update() override;
};
