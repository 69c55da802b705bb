/*
 * Moves a grenade along a sine-shaped arc between two points, optionally bounces it at the far
 * end, and blasts once. SetPoints has to come before Throw; Step then advances the fuse first,
 * flight next and bounce last. Landing and fuse both end in Explosion, which frees the blast
 * effect, deals the damage and gives the object to GrenadeStock. Rearm resets that state so the
 * same object can fly again.
 */
#include "combat/weapons/PTPGrenade.h"

#include <algorithm>
#include <cmath>

#include "combat/damage/SphericalDamageTool.h"
#include "combat/effects/BulletImpact.h"
#include "combat/weapons/GrenadeStock.h"
#include "platform/animation/CameraShake.h"
#include "platform/core/Time.h"

void PTPGrenade::SetPoints(Vector3 start, Vector3 end) {
    _startPoint = start;
    _endPoint = end;
    _midPoint = (start + end) * 0.5f;
}

void PTPGrenade::Update() { Step(); }

void PTPGrenade::Step() {
    const float dt = Time::deltaTime();
    // The fuse burns whether or not the grenade has been thrown, because this check stands before
    // the one on _throw.
    if (TimerMode && !_exploded) {
        ExplodeTimer -= dt;
        if (ExplodeTimer < 0) {
            Explosion();
            return;
        }
    }
    if (!_throw || _exploded) return;
    Transform* t = transform();
    if (_flyValue < 1) {
        // _flyValue is a fraction of the path, so the flight lasts 1 / FlySpeed seconds whatever
        // the distance: 0.1 s at a speed of 10.
        _flyValue = Mathf::MoveTowards(_flyValue, 1, dt * FlySpeed);
        const float f = std::clamp(_flyValue, 0.0f, 1.0f);
        // The peak stands ParabolaHeight above the mid-point of the two ends.
        const float h = std::clamp(std::sin(Mathf::PI * _flyValue), 0.0f, 1.0f) * ParabolaHeight;
        t->SetPosition(_startPoint + (_endPoint - _startPoint) * f + Vector3::up() * h);
        if (!BounceEnable && _flyValue >= 1) OnEnd();
        return;
    }
    if (!BounceEnable) return;
    if (_bounceValue > 0) {
        // The bounce height shrinks from 1 by 2 per second, so bouncing lasts 0.5 s. The phase
        // runs at 8 per second, which brings the grenade down about every 0.39 s (pi / 8).
        _bounceValue = Mathf::MoveTowards(_bounceValue, 0, dt * _bounceFadeSpeed);
        _bouncePhaseTime += dt * _bouncePhaseSpeed;
        const float s = std::fabs(std::sin(_bouncePhaseTime));
        t->SetPosition(_endPoint + Vector3::up() * (s * _bounceValue));
        // One random turn per touch of the ground: the flag blocks more until the sine climbs back
        // to 0.2.
        if (s < 0.2f && !_appliedDropRotation) {
            t->Rotate(Vector3{static_cast<float>(Random::Range(0, 180)), static_cast<float>(Random::Range(0, 180)),
                              static_cast<float>(Random::Range(0, 180))});
            _appliedDropRotation = true;
        } else if (s >= 0.2f) {
            _appliedDropRotation = false;
        }
        // A bouncing grenade reports its end here, once the bounce has died out, and not on first
        // touching the ground.
        if (_bounceValue <= 0 && !_ended) {
            _ended = true;
            OnEnd();
        }
        return;
    }
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::Euler(0, 0, 90), dt * 5));
}

void PTPGrenade::OnEnd() {
    // In timer mode landing changes nothing; the fuse in Step sets off the blast.
    if (!TimerMode) Explosion();
}

void PTPGrenade::Explosion() {
    if (_exploded) return;  // the fuse and the landing may both come due
    _exploded = true;
    if (SceneObject* fx = ExplosionEffect.Get()) {
        Transform* ft = fx->transform();
        // Saved before the first blast only: the effect is still under the grenade then, and this
        // is the pose Rearm gives back.
        if (!_effectShown) {
            _effectLocalPosition = ft->localPosition();
            _effectLocalRotation = ft->localRotation();
        }
        // Unparented with its world pose kept, so the effect no longer depends on the grenade,
        // which is handed back below.
        ft->SetParent(nullptr, true);
        auto* life = fx->GetComponent<BulletImpact>();
        if (life && _stocked) life->ReturnsWhenDone = true;  // switched off after playing, to come back with us
        fx->SetActive(true);
        if (life && _effectShown) life->Restart();  // its Start ran with the first blast
        _effectShown = true;
    }
    if (!OnlyEffect) {
        if (CameraShaker* shaker = CameraShaker::Instance.Get()) shaker->Shake(CameraShakePresets::Explosion3D(10, 2));
        SphericalDamageTool::Explosion(transform()->position(), ExplosionRadius, Damage, ExplosionForce, transform(),
                                       "ptpgrenade");
    }
    ExplosionEvent.Invoke();
    GrenadeStock::Return(gameObject());
}

void PTPGrenade::MarkStocked() {
    _stocked = true;
    // The countdown eats ExplodeTimer itself, so the full fuse is kept here for Rearm.
    _stockedFuse = ExplodeTimer;
}

void PTPGrenade::Rearm() {
    _flyValue = 0;
    _throw = false;
    _ended = false;
    _exploded = false;
    _bounceValue = 1;
    _bouncePhaseTime = 0;
    _appliedDropRotation = false;
    ExplodeTimer = _stockedFuse;
    if (SceneObject* fx = ExplosionEffect.Get(); fx && _effectShown) {
        Transform* ft = fx->transform();
        // The parent comes first, as the local pose below is relative to it.
        ft->SetParent(transform(), false);
        ft->SetLocalPosition(_effectLocalPosition);
        ft->SetLocalRotation(_effectLocalRotation);
        BulletImpact::ClearParticles(ft);
    }
}

bool PTPGrenade::CanComeBack() const {
    if (!ExplosionEffect.IsSet()) return true;
    SceneObject* fx = ExplosionEffect.Get();
    // Without a BulletImpact nothing here would have the effect switch itself off, so EffectDone
    // might never come true.
    return fx && fx->GetComponent<BulletImpact>();
}

bool PTPGrenade::EffectDone() const {
    if (!ExplosionEffect.IsSet()) return true;
    SceneObject* fx = ExplosionEffect.Get();
    // A destroyed effect counts as not done; EffectLost tells that case apart from one still
    // playing.
    return fx && !fx->activeSelf();
}

bool PTPGrenade::EffectLost() const { return ExplosionEffect.IsSet() && !ExplosionEffect.Get(); }
