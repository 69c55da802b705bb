#pragma once
// Releases a gas cloud where it lands.
#include "combat/weapons/Grenade.h"
#include "platform/core/Scene.h"

class GasGrenade : public Grenade {
public:
    ObjectTemplate ExplosionEffectTemplate;  // carries a DamageArea
    void Explosion() override;
};
