/*
 * Flies like its base grenade, but on landing counts down and then sets off a separate grenade
 * from GrenadeStock in its own place. Until then Update checks each frame that the weapon is still
 * its child, and defuses once it is gone or has another parent.
 */
#include "combat/weapons/ReturnPTPGrenade.h"

#include "combat/weapons/GrenadeStock.h"
#include "combat/weapons/Weapon_PTPGrenade.h"
#include "platform/core/Time.h"

void ReturnPTPGrenade::Awake() {
    Timer = TimeToExplosion;
    if (Weapon_PTPGrenade* w = Weapon.Get()) w->EjectedTemplate = Grenade;
}

void ReturnPTPGrenade::Update() {
    if (_defused) return;
    // With no weapon assigned there is nothing to take, so this check never defuses the grenade.
    if (Weapon.IsSet()) {
        Weapon_PTPGrenade* w = Weapon.Get();
        if (!w || w->transform()->parent() != transform()) {
            Defuse();
            return;
        }
    }
    Step();
}

void ReturnPTPGrenade::Defuse() {
    _defused = true;
    // Whole again only with its throw-back weapon still on it; a taken weapon leaves with the player.
    Weapon_PTPGrenade* w = Weapon.Get();
    if (!Weapon.IsSet() || (w && w->transform()->parent() == transform())) GrenadeStock::Return(gameObject());
    else Destroy(gameObject());
}

void ReturnPTPGrenade::Rearm() {
    PTPGrenade::Rearm();
    _defused = false;
    Timer = TimeToExplosion;
}

void ReturnPTPGrenade::OnEnd() {
    EndFlyEvent.Invoke();
    StartRoutine(ExplosionTimerIE());
}

Routine ReturnPTPGrenade::ExplosionTimerIE() {
    Timer = TimeToExplosion;
    while (Timer > 0) {
        Timer -= Time::deltaTime();
        co_await Wait::NextFrame();
    }
    // Tested after the wait because Defuse does not stop this routine, it only sets the flag.
    if (_defused || !Grenade.IsValid()) co_return;
    if (SceneObject* g = GrenadeStock::Take(Grenade, transform()->position(), transform()->rotation())) {
        g->SetActive(true);
        // Set off directly, with no flight or fuse of its own.
        if (auto* p = g->GetComponent<PTPGrenade>()) p->Explosion();
    }
    GrenadeStock::Return(gameObject());
}
