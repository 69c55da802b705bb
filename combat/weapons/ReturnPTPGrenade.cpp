#include "combat/weapons/ReturnPTPGrenade.h"

#include "combat/weapons/Weapon_PTPGrenade.h"
#include "platform/core/Time.h"

void ReturnPTPGrenade::Awake() {
    Timer = TimeToExplosion;
    if (Weapon_PTPGrenade* w = Weapon.Get()) w->EjectedTemplate = Grenade;
}

void ReturnPTPGrenade::Update() {
    if (_defused) return;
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
    Destroy(gameObject());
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
    if (_defused || !Grenade.IsValid()) co_return;
    if (SceneObject* g = Instantiate(Grenade, transform()->position(), transform()->rotation())) {
        g->SetActive(true);
        if (auto* p = g->GetComponent<PTPGrenade>()) p->Explosion();
    }
    Destroy(gameObject());
}
