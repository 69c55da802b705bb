/*
 * Multiplies hits other than explosion and fire, then passes them to the first damage receiver
 * Awake finds on the linked object; with 2.25, a hit of 10 arrives as 22.5.
 */
#include "actors/enemies/HeadshotHandler.h"

void HeadshotHandler::Awake() {
    _botIdamageable = nullptr;
    if (SceneObject* o = IDamageable.Get())
        for (SceneComponent* c : o->GetComponents<SceneComponent>())
            if (dynamic_cast<::IDamageable*>(c)) {
                _botIdamageable = c;
                break;
            }
}

void HeadshotHandler::OnDamage(DamageData damage) {
    if (damage.Type != DamageTypes::Explosion && damage.Type != DamageTypes::Fire) damage.Value *= DamageMultiplier;
    if (auto* receiver = dynamic_cast<::IDamageable*>(_botIdamageable.Get())) receiver->OnDamage(damage);
}
