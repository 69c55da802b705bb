/*
 * Applies damage to an enemy's armor and then its health, and announces the results through
 * events. Death happens once; later hits reach only AfterDeadDamageEvent.
 */
#include "actors/enemies/BotHealth.h"

#include "actors/targets/ForPlayerShootTarget.h"

void BotHealth::Awake() {
    if (_health > _maxHealth) _maxHealth = _health;
    if (Armor) ArmorValue = static_cast<float>(Armor->ArmorMax);
}

bool BotHealth::CanApplyHeadshot(const HumanoidBodyPart* bodyPart, const DamageData& damage) {
    if (!bodyPart || bodyPart->PartType != HumanoidBodyPart::Head) return false;
    return damage.Type == DamageTypes::RifleLight || damage.Type == DamageTypes::RifleHard ||
           damage.Type == DamageTypes::Shotgun;
}

void BotHealth::OnDamage(DamageData damage) {
    if (!_isAlive) {
        AfterDeadDamageEvent.Invoke(damage);
        return;
    }
    Transform* hit = damage.HittedObject.Get();
    HumanoidBodyPart* part = hit ? hit->gameObject()->GetComponent<HumanoidBodyPart>() : nullptr;
    // Must precede the subtraction, so that health loses only what the armor leaves in
    // damage.Value.
    if (Armor) Armor->Absorb(ArmorValue, damage, damage.Value, ArmorValue);
    _health -= damage.Value;
    DamageEvent.Invoke(damage);
    // DamageEvent has already gone out. On a fatal hit DeadEvent follows, with IsAlive already
    // false, then HeadshotEvent if it applies, and last the health change with 0.
    if (_health < 1) {
        _health = 0;
        _isAlive = false;
        DeadEvent.Invoke(damage);
        if (PlayerTarget) PlayerTarget->DisableTarget();
        if (CanApplyHeadshot(part, damage)) HeadshotEvent.Invoke();
    }
    _healthChanged.Invoke(_health);
}
