#pragma once
// The gun of a mount without a character (a helicopter's or a drone's gun): the rifle's paced hit-scan fire
// without hands, reload animation or magazine events. Driven through the base trigger operations.
#include "combat/weapons/RifleFire.h"
#include "combat/weapons/Weapon.h"

class WeaponHelicopterRifle : public Weapon, public RifleFire {
public:
    int Bullets = 30;
    int BulletMax = 30;
    Ref<Transform> ShootPoint;

    void Awake() override;
    void OnActionStart() override { _shootingInput = true; }
    void OnActionEnd(bool canceled) override { _shootingInput = false; }
    void Update() override;
    Vector3 Shoot();

private:
    bool _shootingInput = false;
};
