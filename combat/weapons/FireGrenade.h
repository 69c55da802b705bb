#pragma once
// Starts a spreading fire where it lands.
#include "combat/weapons/Grenade.h"
#include "platform/core/Scene.h"

class FireGrenade : public Grenade {
public:
    ObjectTemplate ExplosionEffectTemplate;  // carries a SpreadingFire
    void Explosion() override;
};
