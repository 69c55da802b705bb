#pragma once
// What the rifle and the gun of a mount share: their settings, the pace of a held trigger (fire modes and
// the pause after a burst) and the spread hit-scan shot with its tracer. The magazine stays each gun's own.
#include <string>

#include "combat/damage/DamageTypes.h"
#include "combat/weapons/IWeaponFireMode.h"
#include "combat/weapons/RifleWeaponDataSO.h"
#include "frame/EventSO.h"
#include "platform/core/Scene.h"

class RifleFire : public IWeaponFireMode {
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

    void SwitchFireMode(FireModeTypes fireMode) { FireMode = fireMode; }
    void SelectFireMode(int modeIndex) override {
        if (CanSwitchFireMode()) FireMode = static_cast<FireModeTypes>(modeIndex);
    }
    int GetFireModeIndex() const override { return static_cast<int>(FireMode); }
    // Spread radius at the aim point 100 units ahead.
    float SpreadRadius() const;
    float LastShotTime() const { return _lastShotTime; }

protected:
    // Whether the held trigger's next shot is due now.
    bool ShotDue(float now) const;
    // Records a shot fired now that left `left` rounds: the last shot of a burst adds the burst's pause.
    void Paced(float now, int left);
    // One shot from the muzzle toward a point spread about the line ahead; returns the end point.
    Vector3 FireFrom(Transform* muzzle, const std::string& ownerId) const;

    float _lastShotTime = 0;
};
