#pragma once
// Releases a gas cloud where it lands.
#include "combat/Grenade.h"
#include "platform/Scene.h"

class GasGrenade : public Grenade {
public:
    ObjectTemplate ExplosionEffectTemplate;  // carries a DamageArea
    void Explosion() override;
};
