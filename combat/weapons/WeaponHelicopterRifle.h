#pragma once
// The gun of a mount without a character (a helicopter's or a drone's gun): the rifle's paced hit-scan fire
// without hands, reload animation or magazine events. Driven through the base trigger operations.
#include "combat/damage/DamageTypes.h"
#include "combat/weapons/IWeaponFireMode.h"
#include "combat/weapons/RifleWeaponDataSO.h"
#include "combat/weapons/Weapon.h"
#include "frame/EventSO.h"
#include "platform/core/Scene.h"

class WeaponHelicopterRifle : public Weapon, public IWeaponFireMode {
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
    int Bullets = 30;
    int BulletMax = 30;
    AssetRef<EventSO> HitEvent;
    AssetRef<EventSO> HitWithDamageEvent;
    Ref<Transform> ShootPoint;

    void Awake() override;
    void OnActionStart() override { _shootingInput = true; }
    void OnActionEnd(bool canceled) override { _shootingInput = false; }
    void Update() override;
    void SelectFireMode(int modeIndex) override {
        if (CanSwitchFireMode()) FireMode = static_cast<FireModeTypes>(modeIndex);
    }
    int GetFireModeIndex() const override { return static_cast<int>(FireMode); }
    void SwitchFireMode(FireModeTypes mode) { FireMode = mode; }
    Vector3 Shoot();

private:
    bool _shootingInput = false;
    float _lastShotTime = 0;
};
