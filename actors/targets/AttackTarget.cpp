/*
 * Enabling and disabling the component controls its entry in the collection, while a separate
 * active flag decides whether searches consider it.
 */
#include "actors/targets/AttackTarget.h"

#include "actors/targets/AttackTargetsCollection.h"

Transform* AttackTarget::AimTransform() const {
    if (Transform* aim = _aimTransform.Get()) return aim;
    return transform();
}

void AttackTarget::ActiveTarget() {
    _active = true;
    OnActiveTarget();
}

void AttackTarget::DisableTarget() {
    // Set before the hook, so an override sees the new state.
    _active = false;
    OnDisableTarget();
}

void AttackTarget::OnEnable() {
    AttackTargetsCollection::Add(this);
    OnRegistered();
}

void AttackTarget::OnDisable() {
    AttackTargetsCollection::Remove(this);
    OnRemoved();
}
