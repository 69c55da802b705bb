#pragma once
// Test scenes: a right click on a way point sends the player there.
#include "platform/core/Object.h"

class Humanoid;

class PlayerMotionTest : public SceneComponent {
public:
    Ref<Humanoid> Player;
    void Update() override;
};
