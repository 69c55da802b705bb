/*
 * Wraps the overridable hooks in a fixed order: ActionActive is true during both the start and end
 * hooks, and grip hooks run before their events.
 */
#include "combat/weapons/Weapon.h"

void Weapon::ActionStart() {
    ActionActive = true;
    OnActionStart();
}

void Weapon::ActionPress() { OnActionPress(); }

void Weapon::ActionEnd(bool canceled) {
    OnActionEnd(canceled);
    ActionActive = false;
}

void Weapon::Grip() {
    OnGrip();
    GripEvent.Invoke();
}

void Weapon::UnGrip() {
    OnUnGrip();
    UnGripEvent.Invoke();
}
