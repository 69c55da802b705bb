/*
 * Ties shadow casting to four weapon events: grip and detach turn it on, un-grip and attach turn
 * it off.
 */
#include "combat/weapons/WeaponShadowController.h"

void WeaponShadowController::Awake() {
    Weapon* w = Owner.Get();
    if (!w) return;
    w->GripEvent.AddListener(this, [this] { Enable(); });
    w->UnGripEvent.AddListener(this, [this] { Disable(); });
    w->AttachedEvent.AddListener(this, [this] { Disable(); });
    w->DeattachedEvent.AddListener(this, [this] { Enable(); });
}
