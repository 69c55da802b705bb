#pragma once
// A scene-bound test hit along a shoot point's forward direction.
#include "combat/damage/IDamageable.h"

class FakeHit : public SceneComponent {
public:
    Ref<Transform> ShootPoint;
    float hitValue = 10;
    DamageTypes DamageType = DamageTypes::RifleLight;

    void MakeHit();
};
