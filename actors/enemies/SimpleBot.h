#pragma once
// The brain of an enemy soldier. It walks the rig to its cover point and then repeats a combat cycle: lean
// out, fire (held, or in short bursts while the target hides), maybe reload, duck, wait; or, once armed by
// the level, cock and throw its grenade. It is also the soldier's health, damage receiver and objective.
#include "actors/enemies/BotVitals.h"
#include "combat/damage/ArmorDataSO.h"
#include "combat/damage/DamageData.h"
#include "platform/core/Assets.h"
#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Humanoid;
class WayPoint;
class Weapon;
class AttackTarget;
class ForPlayerShootTarget;
class FollowTarget;
class IWeaponReloadable;

class SimpleBot : public SceneComponent, public ObjectiveBotVitals {
public:
    using ObjectiveBotVitals::IsAlive;  // the health, not the object's lifetime
    Ref<Humanoid> Controlled;
    Ref<WayPoint> TargetPoint;
    bool PlayOnStart = true;
    float BeforeShootDelay = 0;
    float ShootDuration = 0;
    float AfterShootDelay = 0;
    float ShelterDuration = 0;
    bool ShootAllBullets = false;
    float StayWithGrenadeTime = 2;
    bool BurstIfTargetHide = true;
    Vector2 BurstDelayRange{0.02f, 0.03f};
    Vector2 AfterBurstShootDelayRange{0.15f, 0.25f};
    bool UseAttackTarget = false;
    int EnemyTag = 0;
    Ref<AttackTarget> EnemyTarget;
    Ref<ForPlayerShootTarget> SelfTarget;
    AssetRef<ArmorDataSO> Armor;
    float ArmorValue = 0;
    // The ragdoll switched on at death; a component with Kill(DamageData).
    Ref<SceneComponent> RagDoll;
    SceneEvent<DamageData> DamageEvent;
    SceneEvent<DamageData> DeadEvent;
    SceneEvent<> HeadshotEvent;

    void Awake() override;
    void Start() override;

    void Play();
    void Stop();
    void ActivateGrenadeState();
    void ForceKill();
    static Weapon* GetWeaponInChilds(Transform* parent);

    void OnDamage(DamageData damage) override;

    Weapon* FirstWeapon() const { return _firstWeapon.Get(); }
    Weapon* GrenadeWeapon() const { return _grenadeWeapon.Get(); }
    bool GrenadeState() const { return _grenadeState; }
    bool GrenadeIsCocked() const { return _grenadeIsCocked; }
    bool IsPlaying() const { return _brainCor.IsRunning(); }
    // Whether the brain's target counts as hidden right now (bursts instead of a held trigger).
    bool IsTargetHidden();

protected:
    const SceneComponent& Owner() const override { return *this; }

private:
    Routine BrainIE();
    Routine GetStandWeaponIE();
    Routine CombatIE();
    Routine StandCombatIE();
    Routine GrenadeCombatIE();
    Routine GunCombatIE();
    void PrepareWeapons();
    void RefreshTarget();
    void MaybeReload(int chancePercent);
    void SetAim(bool on);
    void Die(const DamageData& damage);
    float WaitTime(float t, float a, float b) const { return t + Random::Range(a, b); }

    Ref<FollowTarget> _lookAtTarget;
    RoutineHandle _brainCor;
    bool _onShelterEntered = false;
    Ref<SceneComponent> _weaponStand;
    Ref<Weapon> _standWeapon;
    Ref<Weapon> _firstWeapon;
    Ref<Weapon> _grenadeWeapon;
    bool _grenadeState = false;
    bool _grenadeIsCocked = false;
};
