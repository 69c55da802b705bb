/*
 * Drives a gun that sweeps and fires in bursts until its health runs out. The burst routine moves
 * _turrenAngle and Update passes it to the stand, so the sweep holds still during pauses.
 * Destruction ends both: it stops the routines and disables the stand before it shows the wreck.
 */
#include "actors/enemies/AutoTurret.h"

#include "actors/targets/ForBotShootTarget.h"
#include "combat/weapons/Weapon.h"
#include "platform/animation/CameraShake.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

float AutoTurret::angleLimit() const { return Stand ? Stand->AngleLimit.y : 0.0f; }
float AutoTurret::angleRange() const { return 2 * angleLimit(); }

Weapon* AutoTurret::Gun() const { return Stand ? Stand->Target.Get() : nullptr; }

void AutoTurret::OnEnable() {
    _turrenAngle = -angleLimit();
    // A turret placed without health counts as destroyed: it must show it and stay silent.
    if (!IsAlive()) {
        Log::Warning("Auto turret placed without health: destroyed from the start", gameObject());
        Destruction();
        return;
    }
    StartRoutine(CycleIE());
}

Routine AutoTurret::CycleIE() {
    for (;;) {
        // The defaults give bursts and pauses of 4 to 6 seconds each, drawn anew for each round.
        co_await ShootIE(ShootTime + Random::Range(-ShootTimeRandom, ShootTimeRandom));
        co_await Wait::Seconds(StopTime + Random::Range(-StopTimeRandom, StopTimeRandom));
        co_await Wait::NextFrame();
    }
}

// One burst: the weapon gets one start, a press on each frame and one end when the length is used
// up. It looks the gun up again at each use, so a gun that goes away is skipped.
Routine AutoTurret::ShootIE(float length) {
    if (Weapon* gun = Gun()) gun->ActionStart();
    for (;;) {
        if (length <= 0) {
            if (Weapon* gun = Gun()) gun->ActionEnd(false);
            co_return;
        }
        length -= Time::deltaTime();
        if (Weapon* gun = Gun()) gun->ActionPress();
        const float limit = angleLimit();
        // At 100 degrees per second a 0.02 s frame adds 2 degrees. With a limit of 30, 29 becomes
        // 31, is clamped to 30 and the sweep turns back.
        _turrenAngle += (_leftRotation ? 1 : -1) * AnglePerSecond * Time::deltaTime();
        if (_leftRotation && _turrenAngle >= limit) {
            _turrenAngle = limit;
            _leftRotation = false;
        } else if (!_leftRotation && _turrenAngle <= -limit) {
            _turrenAngle = -limit;
            _leftRotation = true;
        }
        co_await Wait::NextFrame();
    }
}

void AutoTurret::Update() {
    if (!ForBotShootTarget::Instance() || !IsAlive()) return;
    if (WeaponStand* stand = Stand.Get())
        if (stand->enabled()) stand->SetAngle(0, _turrenAngle);
}

void AutoTurret::OnDamage(DamageData damage) {
    if (!IsAlive()) return;
    _health -= damage.Value;
    // The same threshold as IsAlive: 0.5 left counts as destroyed and is reported as 0.
    if (_health < 1) {
        _health = 0;
        Destruction();
        DeadEvent.Invoke();
    }
    _healthChanged.Invoke(_health);
}

void AutoTurret::Destruction() {
    // A burst cut off here never reaches its own ActionEnd, so the weapon is released on the next
    // line. Stopping the routines first keeps a later press from starting it again.
    StopAllRoutines();
    if (Weapon* gun = Gun()) gun->ActionEnd(false);
    if (WeaponStand* stand = Stand.Get()) stand->SetEnabled(false);
    Transform* at = ExplosionPoint ? ExplosionPoint.Get() : transform();
    if (ExplosionEffect.IsValid()) Instantiate(ExplosionEffect, at->position(), at->rotation());
    if (CameraShaker* shaker = CameraShaker::Instance.Get()) shaker->Shake(CameraShakePresets::Explosion3D(10, 2));
    if (AudioSource* a = Audio.Get())
        if (ExplosionSound) a->PlayOneShot(ExplosionSound);
    if (SceneObject* fire = FireEffect.Get()) fire->SetActive(true);
    if (MeshRenderer* body = Body.Get()) {
        MaterialPropertyBlock block;
        // Starts from the body's current block so its other overrides stay when the color is set.
        body->GetPropertyBlock(block);
        block.SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
        body->SetPropertyBlock(block);
    }
}
