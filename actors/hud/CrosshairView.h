#pragma once
// Draws the crosshair that the player's controls move; told which weapon is held.
#include "platform/core/Object.h"

class Weapon;

class CrosshairView : public SceneComponent {
public:
    virtual void SetWeapon(Weapon* weapon) {}
};
