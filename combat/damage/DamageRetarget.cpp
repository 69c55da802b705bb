/*
 * Forwards a hit to the damageable found on the target, and drops it silently when either is
 * absent.
 */
#include "combat/damage/DamageRetarget.h"

#include "platform/core/Log.h"

void DamageRetarget::OnDamage(DamageData damage) {
    SceneObject* target = Target.Get();
    if (!target) return;
    auto* next = target->GetComponent<IDamageable>();
    if (!next) return;
    // With A and B pointing at each other, the hit comes back to A while its _passing is still
    // set.
    if (_passing || next == static_cast<IDamageable*>(this)) {
        Log::Warning(fmt::format("DamageRetarget on '{0}' leads back to itself; hit dropped", gameObject()->name));
        return;
    }
    _passing = true;
    next->OnDamage(damage);
    _passing = false;
}
