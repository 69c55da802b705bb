/*
 * Spends one item per use: ShootEvent fires at once, and the count and the holder's health change
 * 0.2 s later. A release that is not cancelled stops the routine, so letting go earlier costs
 * nothing and heals nothing.
 */
#include "combat/weapons/Weapon_AIM.h"

#include "characters/Humanoid.h"
#include "combat/damage/IHealth.h"
#include "combat/weapons/WeaponDataValues.h"

void Weapon_AIM::Start() {
    if (RifleWeaponDataSO* data = WeaponData.Get()) {
        data->Load();
        WeaponDataValues::TryGetInt(data, "Health", _health);
    }
}

void Weapon_AIM::OnActionStart() {
    if (Count() <= 0) return;
    StopAllRoutines();
    StartRoutine(ApplyIE());
    SetLookOutLock(true);
}

Routine Weapon_AIM::ApplyIE() {
    ShootEvent.Invoke();
    co_await Wait::Seconds(0.2f);
    // Checked again because the count may have changed during the wait.
    if (Count() > 0) {
        SetCount(Count() - 1);
        if (auto* h = GetComponentInParent<Humanoid>(true))
            if (IHealth* health = h->Health()) health->SetHealth(health->Health() + static_cast<float>(_health));
    }
}

void Weapon_AIM::OnActionEnd(bool canceled) {
    if (ActionActive && !canceled) {
        SetLookOutLock(false);
        StopAllRoutines();
    }
}
