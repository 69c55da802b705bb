#pragma once
// Two pistols, one per hand, held as one weapon: the trigger goes to the left pistol at once and to the
// right one a moment later; the magazines are summed and each pistol's shot is reported as the pair's.
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class Weapon_DualAdaptor : public Weapon, public IWeaponIK, public IWeaponReloadable {
public:
    float ShootDelay = 0.05f;
    Ref<Weapon> WeaponLeft;
    Ref<Weapon> WeaponRight;

    Weapon_DualAdaptor();
    void Awake() override;

    int Bullets() const override;
    int BulletMax() const override;
    // The sums are read-only: a write is a misuse, logged and ignored.
    void SetBullets(int v) override;
    void SetBulletMax(int v) override;
    void Reload() override;
    int Reload(int count) override;

    void OnGrip() override;
    void OnUnGrip() override;
    void OnActionPress() override;
    void OnActionEnd(bool canceled) override;

    static void PlaceWeaponToHand(Transform* weapon, Transform* gunPoint, Transform* handPoint, bool inverse);

private:
    void OnShoot(Weapon* weapon);
    Routine ShootingIE();
    IWeaponReloadable* _leftReloadable = nullptr;
    IWeaponReloadable* _rightReloadable = nullptr;
    Vector3 _originalPosL, _originalPosR;
    Quaternion _originalRotationL, _originalRotationR;
};
