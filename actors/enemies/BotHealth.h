#pragma once
// Health and damage receiver of an enemy without a soldier brain (it is no objective).
#include "combat/damage/ArmorDataSO.h"
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "characters/HumanoidBodyPart.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class ForPlayerShootTarget;
class BodyHitSound;

class BotHealth : public SceneComponent, public IHealth, public IDamageable {
public:
    Ref<ForPlayerShootTarget> PlayerTarget;
    AssetRef<ArmorDataSO> Armor;
    float ArmorValue = 0;
    Ref<BodyHitSound> HitSound;
    SceneEvent<DamageData> DamageEvent;
    SceneEvent<DamageData> DeadEvent;
    SceneEvent<DamageData> AfterDeadDamageEvent;
    SceneEvent<> HeadshotEvent;

    void Awake() override;

    // A head hit by a gun: rifle or shotgun damage on a part tagged Head.
    static bool CanApplyHeadshot(const HumanoidBodyPart* bodyPart, const DamageData& damage);

    bool IsAlive() const override { return _isAlive; }
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    float MaxHealth() const override { return _maxHealth; }
    void SetMaxHealth(float value) override { _maxHealth = value; }
    SceneEvent<float>& IHealthChangedEvent() override { return _healthChanged; }
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;

private:
    bool _isAlive = true;
    float _health = 100;
    float _maxHealth = 100;
    SceneEvent<float> _healthChanged;
};
