#pragma once
// A mount that holds a weapon (a machine gun on sandbags, a turret's gun, a vehicle's gun) and turns its
// pivot toward a point within pitch and yaw limits. Characters in cover, brains and vehicles aim through it.
#include "combat/weapons/Weapon.h"
#include "platform/core/Scene.h"

class WeaponStand : public SceneComponent {
public:
    Ref<Weapon> Target;
    Ref<Transform> WeaponPivot;
    Vector2 AngleLimit{30, 60};  // x: pitch limit, y: yaw limit, degrees
    // Set: the gun may not aim below level.
    bool UpLimit = false;
    // A character taking the stand over may not switch weapons.
    bool BlockSwitch = true;

    void Awake() override;
    virtual void SetTarget(Vector3 position);
    virtual void SetAngle(float x, float y);
    static float FixAngle(float angle) { return angle > 180 ? angle - 360 : angle; }
    // Pitch (positive aims down, as the engine's Euler angles turn) brought into the limits.
    float ClampPitch(float pitch) const;
    float ClampYaw(float yaw) const;

protected:
    // Local Euler angles of the pivot looking at position, each in (-180, 180].
    Vector3 LookAngles(Vector3 position) const;
};
