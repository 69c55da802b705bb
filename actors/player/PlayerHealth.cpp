/*
 * Takes a hit from OnDamage through the cover test, the armor pool and the health, and then to
 * Dead. Kill enters after the cover test. The player is standing, fallen or dead: with DeferDeath
 * set and a listener present, a lethal hit leads to fallen, and Recover or ConfirmDeath leads out
 * of it. Each outfit change runs Recalculate, which rebuilds the maximums and refills both pools.
 */
#include "actors/player/PlayerHealth.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidBodyPart.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidMotion.h"
#include "characters/Shelter.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "services/SimpleAnalyticsEvent.h"

namespace {
// Health at or below this counts as dead, so a player left with 0.4 dies instead of living on a
// fraction.
constexpr float DeathThreshold = 0.5f;
constexpr float KillValue = 1000000;
}  // namespace

DamageData PlayerHealth::OutfitParamsData::Absorb(float armorValue, const DamageData& damageData,
                                                  float& newArmorValue) const {
    DamageData result = damageData;
    // Pool and damage start out unchanged, so an outfit without armor passes the hit on whole and
    // uses up nothing.
    newArmorValue = armorValue;
    const ArmorDataSO* armor = Data ? Data->Armor.Get() : nullptr;
    if (!armor) return result;
    float value = damageData.Value;
    armor->Absorb(armorValue, damageData, value, newArmorValue);
    result.Value = value;
    return result;
}

void PlayerHealth::Awake() { Recalculate(); }

HumanoidCombatController* PlayerHealth::CombatController() const {
    Humanoid* hub = Controlled.Get();
    return hub ? hub->CombatController.Get() : nullptr;
}

void PlayerHealth::Update() {
    // CriticalDamage holds still until the delay has run out, then falls by CriticalDamageReduce
    // per second: at a rate of 1, a value of 0.4 is gone in 0.4 seconds. The clamp to 0..1 sits on
    // this branch only, so quick hits can push it above 1 for a while.
    if (_criticalDamageReduceDelay > 0) _criticalDamageReduceDelay -= Time::deltaTime();
    else CriticalDamage = Mathf::Clamp01(CriticalDamage - CriticalDamageReduce * Time::deltaTime());
}

void PlayerHealth::SetHealth(float value) {
    if (value > _health) HealEvent.Invoke();
    _health = Mathf::Clamp(value, 0.0f, _maxHealth);
    _healthChanged.Invoke(_health);
}

// Behind a shelter that is not Empty, a look-out of exactly 0 stops all but gas, while the
// slightest peek, say 0.1, lets every type in. Without a shelter only explosions and gas count.
// DamageInShelter and DamageOutOfShelter lift these limits.
bool PlayerHealth::CanReceiveDamage(const DamageData& damageData) const {
    if (!_isAlive || _fallen) return false;
    const DamageTypes type = damageData.Type;
    HumanoidCombatController* combat = CombatController();
    if (Shelter* shelter = combat ? combat->TargetShelter.Get() : nullptr) {
        if (DamageInShelter) return true;
        const float lookOut = combat->LookOut ? combat->LookOut->LookOutValue : 0.0f;
        if (shelter->Type != Shelter::ShelterType::Empty && lookOut == 0) return type == DamageTypes::Gas;
        return true;
    }
    if (DamageOutOfShelter) return true;
    return type == DamageTypes::Explosion || type == DamageTypes::Gas;
}

void PlayerHealth::OnDamage(DamageData damageData) {
    if (!CanReceiveDamage(damageData)) return;
    ApplyDamage(damageData);
    if (_health <= DeathThreshold) Dead(damageData);
}

void PlayerHealth::ApplyDamage(DamageData damageData) {
    // A filter drops the gas hit whole: no armor loss, no hit animation and no OnHit call.
    if (damageData.Type == DamageTypes::Gas && HasGasFilter()) return;
    HumanoidBodyPart* part = nullptr;
    if (Transform* hit = damageData.HittedObject.Get()) part = hit->gameObject()->GetComponent<HumanoidBodyPart>();
    // A pool below 1 counts as spent, so 0.8 left protects nothing. A hit that names no body part
    // goes to the body armor.
    if (_armorValue >= 1) {
        const OutfitParamsData& outfit = (part && part->PartType == HumanoidBodyPart::Head) ? HeadArmor : BodyArmor;
        if (outfit.IsHaveArmor()) {
            float pool = _armorValue;
            damageData = outfit.Absorb(_armorValue, damageData, pool);
            SetArmorValue(pool);
        }
    }
    SetHealth(_health - damageData.Value);
    const float r = _maxHealth > 0 ? _health / _maxHealth : 0.0f;
    const float increment = CriticalDamageLerp.length() > 0 ? CriticalDamageLerp.Evaluate(r) : 0.0f;
    // The stronger the curve's answer, the longer the wait: 0.2 gives 0.95 seconds, and an empty
    // curve gives 0.75.
    _criticalDamageReduceDelay = increment + 0.75f;
    CriticalDamage += increment;
    if (Humanoid* hub = Controlled.Get())
        if (HumanoidAnimation* animation = hub->Animation.Get()) animation->OnHit(Random::Range(0, 2));
    if (EventSO* channel = OnHit.Get()) channel->Call();
}

void PlayerHealth::Dead(const DamageData& damageData) {
    if (!_isAlive || _fallen) return;
    // Without a listener nobody could settle the fall, so the death goes ahead at once. The fallen
    // flag is set before the event because Recover and ConfirmDeath, which a listener may call
    // straight away, do nothing without it.
    if (DeferDeath && LethalHitEvent.ListenerCount() > 0) {
        _fallen = true;
        LethalHitEvent.Invoke(damageData);
        return;
    }
    // Marked dead before the death is announced: a listener that hits or kills the player again must
    // not announce a second death.
    _isAlive = false;
    DeadEvent.Invoke(damageData);
    if (EventSO* channel = OnDead.Get()) channel->Call();
    if (Humanoid* hub = Controlled.Get())
        if (HumanoidMotion* motion = hub->Motion.Get()) motion->Disable();
    // A death by an enemy's point-to-point grenade is counted apart.
    if (damageData.AdditionalInfo == "ptpgrenade") SimpleAnalyticsEvent::SendEvent("PlayerKilledGrenade");
}

void PlayerHealth::Recover(float health) {
    if (!_isAlive || !_fallen) return;
    _fallen = false;
    SetHealth(health);
}

void PlayerHealth::ConfirmDeath(const DamageData& damageData) {
    if (!_fallen) return;
    // Dead ignores a fallen player and would defer again while DeferDeath is set, so both are
    // cleared for this call and the caller's setting is put back afterwards.
    _fallen = false;
    const bool defer = DeferDeath;
    DeferDeath = false;
    Dead(damageData);
    DeferDeath = defer;
}

void PlayerHealth::Kill() {
    if (!_isAlive) return;
    DamageData hit;
    hit.Type = DamageTypes::None;
    hit.Value = KillValue;
    ApplyDamage(hit);
    if (_health <= DeathThreshold) Dead(hit);
}

// Goes through OnDamage, so cover can reject it, unlike Kill.
void PlayerHealth::AddSimpleDamage(int damage) {
    DamageData hit;
    hit.Type = DamageTypes::None;
    hit.Value = static_cast<float>(damage);
    OnDamage(hit);
}

void PlayerHealth::DeadDetection(const DamageData& damageData) {
    if (_health <= DeathThreshold) Dead(damageData);
}

void PlayerHealth::SetHeadArmor(OutfitItemDataSO* data) {
    HeadArmor.SetOutfit(data);
    Recalculate();
}

void PlayerHealth::SetBodyArmor(OutfitItemDataSO* data) {
    BodyArmor.SetOutfit(data);
    Recalculate();
}

void PlayerHealth::Recalculate() {
    ArmorValueMax = BodyArmor.ArmorMax() + HeadArmor.ArmorMax();
    SetArmorValue(ArmorValueMax);
    _maxHealth = _selfHealth + BodyArmor.HealthMax() + HeadArmor.HealthMax();
    // Written directly, so neither HealEvent nor the health-changed event fires; RecalculateEvent
    // is the signal here. With 100 of its own, 20 from the body outfit and 10 from the head, the
    // player stands at 130.
    _health = _maxHealth;
    RecalculateEvent.Invoke();
}
