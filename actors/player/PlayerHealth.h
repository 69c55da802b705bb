#pragma once
// The player character's damage receiver and health. Cover decides which hits count; the head and body
// outfits share one armor pool; health and armor come from the outfits; death is signalled once.
#include "actors/player/OutfitItemDataSO.h"
#include "combat/damage/DamageData.h"
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "frame/EventSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class Humanoid;
class HumanoidCombatController;

class PlayerHealth : public SceneComponent, public IDamageable, public IHealth {
public:
    // One outfit's contribution.
    struct OutfitParamsData {
        Ref<OutfitItemDataSO> Data;
        bool IsHaveData() const { return Data.Get() != nullptr; }
        bool IsHaveArmor() const { return Data && Data->Armor.Get() != nullptr; }
        float HealthMax() const { return Data ? static_cast<float>(Data->AddHealth) : 0.0f; }
        float ArmorMax() const { return IsHaveArmor() ? static_cast<float>(Data->ArmorValueMax()) : 0.0f; }
        void SetOutfit(OutfitItemDataSO* outfitItemData) { Data = outfitItemData; }
        // The hit as the outfit's armor lets it through, and the pool left.
        DamageData Absorb(float armorValue, const DamageData& damageData, float& newArmorValue) const;
    };

    Ref<Humanoid> Controlled;
    bool DamageInShelter = false;
    bool DamageOutOfShelter = false;
    float _selfHealth = 100;
    float ArmorValueMax = 0;
    SceneEvent<> RecalculateEvent;
    OutfitParamsData HeadArmor, BodyArmor;
    float CriticalDamage = 0;
    float CriticalDamageReduce = 1;
    Curve CriticalDamageLerp;
    Ref<EventSO> OnHit, OnDead;
    SceneEvent<> HealEvent;
    SceneEvent<DamageData> DeadEvent;
    // Set: a lethal hit does not kill at once. The player falls, takes no more hits, and LethalHitEvent
    // asks whoever offers a second chance; ConfirmDeath or Recover settles it.
    bool DeferDeath = false;
    SceneEvent<DamageData> LethalHitEvent;

    void Awake() override;
    void Update() override;

    // IDamageable
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damageData) override;

    // IHealth
    bool IsAlive() const override { return _isAlive; }
    float Health() const override { return _health; }
    // Raising HealEvent first when it grows; clamped to [0, MaxHealth]. Neither kills nor revives.
    void SetHealth(float value) override;
    float MaxHealth() const override { return _maxHealth; }
    void SetMaxHealth(float value) override { _maxHealth = value; }
    SceneEvent<float>& IHealthChangedEvent() override { return _healthChanged; }

    float ArmorValue() const { return _armorValue; }
    void SetArmorValue(float value) { _armorValue = value < 0 ? 0 : value; }
    bool HasGasFilter() const { return HeadArmor.Data && HeadArmor.Data->GasFilter; }
    bool HasArmor() const { return HeadArmor.IsHaveArmor() || BodyArmor.IsHaveArmor(); }
    HumanoidCombatController* CombatController() const;

    bool CanReceiveDamage(const DamageData& damageData) const;
    // Kills regardless of cover (armor still takes part).
    void Kill();
    void AddSimpleDamage(int damage);
    void DeadDetection(const DamageData& damageData);
    void SetHeadArmor(OutfitItemDataSO* data);
    void SetBodyArmor(OutfitItemDataSO* data);
    // A fallen player whose second chance was taken: alive again with the given health.
    void Recover(float health);
    // A fallen player whose second chance was declined: the death the lethal hit would have been.
    void ConfirmDeath(const DamageData& damageData);
    bool IsFallen() const { return _fallen; }

private:
    void ApplyDamage(DamageData damageData);
    void Dead(const DamageData& damageData);
    void Recalculate();

    bool _isAlive = true;
    bool _fallen = false;
    float _health = 100;
    float _maxHealth = 100;
    float _armorValue = 0;
    float _criticalDamageReduceDelay = 0;
    SceneEvent<float> _healthChanged;
};
