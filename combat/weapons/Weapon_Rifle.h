#pragma once
// The automatic hit-scan gun of the player and the soldiers: paced shots while the trigger is held, three
// fire modes, a magazine the holder's animation reloads.
#include "combat/damage/DamageTypes.h"
#include "combat/weapons/IWeaponFireMode.h"
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/RifleWeaponDataSO.h"
#include "combat/weapons/Weapon.h"
#include "frame/EventSO.h"
#include "platform/core/Scene.h"

class Weapon_Rifle : public Weapon, public IWeaponIK, public IWeaponReloadable, public IWeaponFireMode {
public:
    enum class FireModeTypes { Auto = 0, Burst = 1, Single = 2 };

    AssetRef<RifleWeaponDataSO> WeaponData;
    ObjectTemplate BulletTracer;
    int Damage = 15;
    float DamageMultiplier = 1;
    float Accuracy = 1;
    float ShotDelay = 0.085f;
    DamageTypes DamageType = DamageTypes::RifleLight;
    FireModeTypes FireMode = FireModeTypes::Auto;
    float BurstShotDelayMultiplier = 0.8f;
    float BurstDelay = 0.15f;
    int BurstCount = 3;
    bool WithoutReload = false;
    AssetRef<EventSO> HitEvent;
    AssetRef<EventSO> HitWithDamageEvent;

    Weapon_Rifle();
    void Awake() override { ApplyWeaponData(); }
    void ApplyWeaponData();

    void OnActionStart() override { _shootingInput = true; }
    void OnActionEnd(bool canceled) override { _shootingInput = false; }
    void Update() override;

    void SelectFireMode(int modeIndex) override {
        if (CanSwitchFireMode()) FireMode = static_cast<FireModeTypes>(modeIndex);
    }
    int GetFireModeIndex() const override { return static_cast<int>(FireMode); }
    void SwitchFireMode(FireModeTypes fireMode) { FireMode = fireMode; }

    // Spread radius at the aim point 100 units ahead.
    float SpreadRadius() const;
    // One hit-scan shot from the muzzle; returns the end point.
    Vector3 Shoot();
    float LastShotTime() const { return _lastShotTime; }

private:
    void ShootingUpdate();
    bool _shootingInput = false;
    float _lastShotTime = 0;
};
