#pragma once
// A gun on a mount without a character: turns its pivot toward a point or to given angles within pitch and
// yaw limits. Drones, turrets and vehicles aim their guns through it.
#include "platform/core/Object.h"

class Weapon;

class GunMount : public SceneComponent {
public:
    Ref<Weapon> Target;
    Ref<Transform> WeaponPivot;
    Vector2 AngleLimit{30, 60};  // x: pitch, y: yaw, degrees either side
    bool UpLimit = false;        // the gun may not point below level

    void Awake() override;
    void SetTarget(Vector3 position);
    void SetAngle(float x, float y);
    static float FixAngle(float angle) { return angle > 180 ? angle - 360 : angle; }

private:
    void Apply(float pitch, float yaw);
};
