/*
 * Turns one explosion of at least 100 damage into a collapse: OnDamage raises DestroyEvent at
 * once, and the routine calls OnDestructed after Delay seconds. Hits are not summed, so two of 60
 * do nothing.
 */
#include "combat/props/DestructableTower.h"

#include "platform/physics/Physics.h"

void DestructableTower::Awake() {
    if (MaxDepenetration <= 0) return;
    if (SceneObject* d = DestroyView.Get())
        for (Rigidbody* rb : d->GetComponentsInChildren<Rigidbody>(true)) rb->maxDepenetrationVelocity = MaxDepenetration;
}

void DestructableTower::OnDamage(DamageData damage) {
    if (_isDestroyed || damage.Type != DamageTypes::Explosion || damage.Value < 100) return;
    // Set before the wait, so another blast during Delay starts no second collapse.
    _isDestroyed = true;
    DestroyEvent.Invoke();
    StartRoutine(CollapseIE(damage));
}

Routine DestructableTower::CollapseIE(DamageData damage) {
    co_await Wait::Seconds(Delay);
    OnDestructed(damage);
}
