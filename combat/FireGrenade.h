#pragma once
// Starts a spreading fire where it lands.
#include "combat/Grenade.h"
#include "platform/Scene.h"

class FireGrenade : public Grenade {
public:
    ObjectTemplate ExplosionEffectTemplate;  // carries a SpreadingFire
    void Explosion() override;
};
