#pragma once
// The soldiers' grenade weapon (and the throw-back form the player picks up): throws a point-to-point
// grenade at the ground under the aim point, or at a custom target.
#include "combat/weapons/IWeaponConsumable.h"
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponLookOutControl.h"
#include "combat/weapons/IWeaponSwapLock.h"
#include "combat/weapons/IWeaponThrow.h"
#include "combat/weapons/RifleWeaponDataSO.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class Weapon_PTPGrenade : public Weapon, public IWeaponLookOutControl, public IWeaponIK, public IWeaponThrow,
                          public IWeaponConsumable, public IWeaponSwapLock {
public:
    Ref<Transform> EjectPoint;
    ObjectTemplate EjectedTemplate;  // a PTPGrenade (for a soldier: a ReturnPTPGrenade)
    Ref<SceneObject> Visual;
    bool AutoThrow = false;
    bool DestroyAfterUnGrip = false;
    AssetRef<RifleWeaponDataSO> WeaponData;
    int IgnoredLayers = 0;

    Weapon_PTPGrenade();
    void Start() override;
    // Reads the data file and makes room for the holder's shot listener now, while the level loads, rather than
    // when the weapon is first switched on and taken up in the fight (a throw-back weapon only is when its
    // grenade is first thrown).
    void Prepare() {
        WeaponData.Get();
        ShootEvent.Reserve(1);
    }
    bool SwapLock() const override { return _swapLock; }

    void OnGrip() override;
    void OnUnGrip() override;
    void OnActionStart() override;
    void OnActionEnd(bool canceled) override;
    void Throw() override;
    void ThrowReset() override {}
    virtual void ExplodeInHand();

    void CreateTrajectory();
    void SetOwnerTransform(Transform* botTransform) { _ownerTransform = botTransform; }
    void SetCustomTarget(Transform* target) { _customTarget = target; }
    Transform* CustomTarget() const { return _customTarget.Get(); }
    Vector3 StartPoint() const { return _startPoint; }
    Vector3 EndPoint() const { return _endPoint; }
    bool WaitingThrow() const { return _waitThrow; }
    float DataDamage() const { return _damage; }
    float DataRadius() const { return _radius; }

protected:
    friend class ReturnPTPGrenade;
    void ApplyVisual();
    Routine ThrowIE();
    bool _swapLock = false;
    bool _waitThrow = false;
    float _damage = -1, _radius = -1;
    Ref<Transform> _gripParent;
    Ref<Transform> _ownerTransform;
    Vector3 _startPoint, _endPoint;
    Ref<Transform> _customTarget;
};
