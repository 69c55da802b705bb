/*
 * Takes damage off Health and, once it falls below 1, breaks the prop a single time.
 */
#include "combat/props/DestructableObject.h"

void DestructableObject::OnDamage(DamageData damage) {
    if (_isDestroyed) return;
    Health -= damage.Value;
    if (Health < 1) {
        Health = 0;
        // Set before the callbacks, so damage they cause in turn is ignored.
        _isDestroyed = true;
        OnDestructed(damage);
        DestroyEvent.Invoke();
    }
}

void DestructableObject::OnDestructed(DamageData damage) {
    if (SceneObject* n = NormalView.Get()) n->SetActive(false);
    if (SceneObject* d = DestroyView.Get()) d->SetActive(true);
}
