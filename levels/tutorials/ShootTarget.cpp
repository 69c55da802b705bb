/*
 * Subtracts each hit from the health and reports it through events, the first fatal one also
 * completing the objective. The second class holds the matching reactions: impulses at the hit
 * point and a new rest angle for the hinge spring.
 */
#include "levels/tutorials/ShootTarget.h"

#include "platform/physics/Physics.h"

void ShootTarget::OnDamage(DamageData damage) {
    _health -= damage.Value;
    Transform* hit = damage.HittedObject.Get();
    HitEventPhysics.Invoke(damage.Direction, damage.Point, hit);
    _healthChanged.Invoke(_health);
    // The flag keeps the death event to one: from health 10, hits of 6 and 6 leave 4, then -2, and
    // a third hit raises only the hit and health events.
    if (_health <= 0 && !_isComplete) {
        DeadEventPhysics.Invoke(damage.Direction, damage.Point, hit);
        _isComplete = true;
    }
}

void SimpleTargetAddforce::AddForceLight(Vector3 direction, Vector3 point, Transform*) {
    if (Target) Target->AddForceAtPosition(direction * LightForce, point, ForceMode::Impulse);
}

void SimpleTargetAddforce::AddForcePowerful(Vector3 direction, Vector3 point, Transform*) {
    if (Target) Target->AddForceAtPosition(direction * PowerfulForce, point, ForceMode::Impulse);
}

void SimpleTargetAddforce::OnDeath() {
    if (!Joint) return;
    // The spring settings are edited in a local copy, so they must be assigned back to reach the
    // joint.
    JointSpring spring = Joint->spring;
    spring.targetPosition = DeadJointPosition;
    Joint->spring = spring;
}
