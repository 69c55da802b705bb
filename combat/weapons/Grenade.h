/*
 * Declares the flight state and the hooks that grenade kinds override. Update drives the flight
 * and calls OnEnd once, which calls Explosion; a kind can change the blast alone or the whole
 * ending.
 */
#pragma once
// A thrown hand grenade: flies along the previewed points, then explodes (frag).
#include <vector>

#include "combat/weapons/WeaponDataSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class Grenade : public SceneComponent {
public:
    float FlyingSpeed = 10;
    float FlyRotation = 20;
    float ExplosionRadius = 5;
    float ExplosionForce = 2;
    float Damage = 150;
    SceneEvent<> MoveEndEvent;
    SceneEvent<> ExplosionEvent;
    Ref<SceneObject> ExplosionEffect;  // a child effect (frag)
    // Multiplies FlyingSpeed over path progress from 0 to 1; the default keeps the speed constant.
    Curve FlySpeedCurve = Curve::Constant(0, 1, 1);

    // Does nothing here; a kind that needs weapon data overrides it.
    virtual void SetWeaponData(WeaponDataSO* data) {}
    // count −1: the whole array.
    void SetTrajectory(std::vector<Vector3> points, int count);
    void Update() override;
    virtual void OnEnd();
    virtual void Explosion();

    int PointIndex() const { return _pointIndex; }
    int PointsCount() const { return _pointsCount; }
    bool Ended() const { return _onEnd; }

private:
    void CalculateStartPoint();
    std::vector<Vector3> _trajectory;
    int _pointIndex = 0;
    // Zero means no path, and the grenade stays where it is. Otherwise _pointIndex stays below
    // this count.
    int _pointsCount = 0;
    bool _onEnd = false;
};
