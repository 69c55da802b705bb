/*
 * Moves a grenade point by point along a given path and ends it at the last point. SetTrajectory
 * stores the path and picks the nearest point to start from; until then Update does nothing. On
 * arrival Update sets _onEnd, raises MoveEndEvent and calls OnEnd, which explodes and then
 * destroys the object.
 */
#include "combat/weapons/Grenade.h"

#include "combat/damage/SphericalDamageTool.h"
#include "platform/animation/CameraShake.h"
#include "platform/core/Time.h"

void Grenade::SetTrajectory(std::vector<Vector3> points, int count) {
    _pointIndex = 0;
    _trajectory = std::move(points);
    // The count is held to the array's size, so Update cannot index past it: 50 asked of 30 points
    // gives 30.
    _pointsCount = count < 0 ? static_cast<int>(_trajectory.size()) : std::min(count, static_cast<int>(_trajectory.size()));
    CalculateStartPoint();
}

// Only the valid points count: entries past them are left over from an earlier, longer arc.
void Grenade::CalculateStartPoint() {
    const Vector3 p = transform()->position();
    // A negative best means no point measured yet. On a tie the earlier point stays.
    float best = -1;
    for (int i = 0; i < _pointsCount; ++i) {
        const float d = (_trajectory[static_cast<size_t>(i)] - p).sqrMagnitude();
        if (best < 0 || d < best) {
            best = d;
            _pointIndex = i;
        }
    }
}

void Grenade::Update() {
    if (_onEnd || _pointsCount <= 0) return;
    const Vector3 target = _trajectory[static_cast<size_t>(_pointIndex)];
    // Progress along the path by index, not by distance: point 2 of 5 reads the curve at 2 / 4 =
    // 0.5. A single point reads it at 0, avoiding a division by zero.
    const float k = FlySpeedCurve.Evaluate(_pointsCount > 1 ? static_cast<float>(_pointIndex) / static_cast<float>(_pointsCount - 1) : 0);
    Transform* t = transform();
    const float dt = Time::deltaTime();
    t->SetPosition(Vector3::MoveTowards(t->position(), target, dt * k * FlyingSpeed));
    t->Rotate(Vector3{FlyRotation, 2 * FlyRotation, FlyRotation} * dt);
    // MoveTowards stops at the target without passing it, so this tiny tolerance is met. At most
    // one point is reached per frame.
    if ((t->position() - target).magnitude() < 0.00001f) {
        if (_pointIndex < _pointsCount - 1) {
            ++_pointIndex;
        } else {
            _onEnd = true;
            MoveEndEvent.Invoke();
            OnEnd();
        }
    }
}

void Grenade::OnEnd() {
    Explosion();
    Destroy(gameObject());
}

void Grenade::Explosion() {
    ExplosionEvent.Invoke();
    if (CameraShaker* shaker = CameraShaker::Instance.Get()) shaker->Shake(CameraShakePresets::Explosion3D(10, 2));
    if (SceneObject* fx = ExplosionEffect.Get()) {
        // Detached with its world pose kept, because OnEnd destroys the grenade next and a child
        // would go with it.
        fx->transform()->SetParent(nullptr, true);
        fx->SetActive(true);
    }
    SphericalDamageTool::Explosion(transform()->position(), ExplosionRadius, Damage, ExplosionForce, transform());
}
