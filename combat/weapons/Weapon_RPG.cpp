/*
 * Launches on release: OnActionEnd starts ShootIE, and while that routine runs further presses and
 * releases are ignored through _shootAction. A canceled pull only brings the holder back in.
 */
#include "combat/weapons/Weapon_RPG.h"

Weapon_RPG::Weapon_RPG() {
    _bullets = 1;
    _bulletMax = 1;
    _singleReload = true;
}

void Weapon_RPG::OnActionStart() {
    if (!_shootAction.IsRunning()) SetManualLookOutState(true);
}

void Weapon_RPG::OnActionEnd(bool canceled) {
    if (_shootAction.IsRunning()) return;
    if (canceled) {
        SetManualLookOutState(false);
        return;
    }
    _shootAction = StartRoutine(ShootIE());
}

Routine Weapon_RPG::ShootIE() {
    // An empty tube skips the launch and its wait, and the holder goes straight back in.
    if (Bullets() > 0) {
        SetBullets(Bullets() - 1);
        Transform* from = GrenadeView ? GrenadeView->transform() : transform();
        const Vector3 at = from->position();
        const Quaternion rot = from->rotation();
        if (GrenadeView) GrenadeView->SetActive(false);
        if (GrenadeTemplate.IsValid()) {
            _lastRocket = Instantiate(GrenadeTemplate, at, rot);
            if (_lastRocket) _lastRocket->SetActive(true);
        }
        ShootEvent.Invoke();
        // Keeps the holder leaned out for a moment after the launch; Launching() stays true
        // meanwhile.
        co_await Wait::Seconds(0.2f);
    }
    _shootAction = RoutineHandle();
    SetManualLookOutState(false);
}

void Weapon_RPG::Reload() {
    if (GrenadeView) GrenadeView->SetActive(true);
    SetBullets(1);
}
