/*
 * Takes hits on the helmet until its health runs out, then unparents it and throws it off with a
 * random spin. Explosion and fire are ignored altogether, without even an OnHit. Detach and
 * RemovePhysics exclude each other through two flags: a helmet that broke keeps its body, and one
 * whose physics was removed can no longer come off.
 */
#include "actors/enemies/Helmet.h"

#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/core/Time.h"

void Helmet::OnDamage(DamageData damage) {
    if (damage.Type == DamageTypes::Explosion || damage.Type == DamageTypes::Fire) return;
    Health -= damage.Value;
    if (Health <= 0) {
        Detach();
        Impulse(damage);
    }
    OnHit.Invoke();
}

void Helmet::ForceBreak() { Detach(); }

void Helmet::Detach() {
    if (_physicsRemoved) return;
    // Later hits on a broken helmet come through here again and push it once more, but the drag
    // routine starts just the first time.
    bool first = !_isBreak;
    _isBreak = true;
    transform()->SetParent(nullptr, true);
    if (_rigidbody) _rigidbody->SetIsKinematic(false);
    if (_collider) _collider->isTrigger = false;
    gameObject()->layer = LayerMask::IgnoreRaycastLayer;
    if (first) StartRoutine(DragIE());
}

void Helmet::Impulse(const DamageData& damage) {
    if (_physicsRemoved || !_rigidbody) return;
    Vector3 dir = damage.Direction;
    Vector3 force{Mathf::Clamp(dir.x * ImpactForce.x, -ImpactForce.x, ImpactForce.x),
                  Mathf::Clamp(ImpactForce.y * Random::Range(0.85f, 1.0f), -ImpactForce.y, ImpactForce.y),
                  Mathf::Clamp(dir.z * ImpactForce.z, -ImpactForce.z, ImpactForce.z)};
    _rigidbody->AddForceAtPosition(force, damage.Point, ForceMode::Impulse);
    auto sign = [] { return Random::Range(0, 2) == 0 ? -1.0f : 1.0f; };
    float s1 = sign(), s2 = sign(), s3 = sign();
    _rigidbody->AddTorque({ImpactTorque.x * s1, ImpactTorque.y * s2, ImpactTorque.z * s3}, ForceMode::Impulse);
}

Routine Helmet::DragIE() {
    co_await Wait::Seconds(_applyDragDelay);
    float ramp = 0;
    while (ramp < 1) {
        // The ramp grows by 0.1 a second, so full drag is reached ten seconds after the delay;
        // halfway, a _maxDrag of 5 gives 2.5.
        ramp = Mathf::MoveTowards(ramp, 1.0f, 0.1f * Time::deltaTime());
        if (_rigidbody) {
            _rigidbody->SetDrag(ramp * _maxDrag);
            _rigidbody->SetAngularDrag(ramp * _maxDrag);
        }
        co_await Wait::NextFrame();
    }
}

void Helmet::RemovePhysics() {
    if (_isBreak) return;
    _physicsRemoved = true;
    if (_rigidbody) Destroy(_rigidbody.Get());
    if (_collider) Destroy(_collider.Get());
}
