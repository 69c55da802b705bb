/*
 * Plays the holder's part for a weapon: ActionActive is raised before OnActionStart and lowered
 * only after OnActionEnd, because end handlers such as Weapon_Grenade's read it.
 */
#include "combat/weapons/WeaponTester.h"

#include "combat/weapons/IWeaponReloadable.h"

void WeaponTester::ShootDown() {
    Weapon* w = Target.Get();
    if (!w) return;
    w->ActionActive = true;
    w->OnActionStart();
}

void WeaponTester::ShootPress() {
    if (Weapon* w = Target.Get()) w->OnActionPress();
}

void WeaponTester::ShootUp() {
    Weapon* w = Target.Get();
    if (!w) return;
    w->OnActionEnd(false);
    w->ActionActive = false;
}

void WeaponTester::Reload() {
    if (auto* r = dynamic_cast<IWeaponReloadable*>(Target.Get())) r->Reload();
}
