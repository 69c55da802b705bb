/*
 * Update chooses the target and LateUpdate moves the camera to it. The static calls append to a
 * queue, and Update takes the next entry once the current one has served its lock time and the
 * movement value has reached 1, or at once when there is no current target. LateUpdate raises that
 * value, by timed flight or damped following, and so lets the queue go on.
 */
#include "actors/cameras/MainCamera.h"

#include "platform/core/Time.h"

void MainCamera::Awake() {
    Instance = this;
    AdoptFollowTarget();
}

// A GameCamera that wakes after the camera hands it the follow target late; take it before the first frame.
void MainCamera::Start() {
    // A target that is already queued takes precedence over the late one.
    if (!_target.Object && _targetsSequense.empty()) AdoptFollowTarget();
}

void MainCamera::AdoptFollowTarget() {
    if (!FollowTarget) return;
    _target = TargetData{FollowTarget, 0, Time::time(), -1};
    // Counts as arrived, so a queued target can replace it at the next Update.
    _movementValue = 1;
    _lastTarget = FollowTarget;
    _lastPosition = transform()->position();
}

void MainCamera::Update() {
    const bool hasTarget = static_cast<bool>(_target.Object);
    // The lock runs from the moment the target became current, flight included: a lock of 3 s with
    // a flight of 2 s leaves one second at the point.
    if (hasTarget && _target.LockTime > 0 && Time::time() - _target.ShowTime < _target.LockTime) return;
    // The exact comparison works because MoveTowards ends on 1 itself.
    if (hasTarget && _movementValue != 1) return;
    if (_targetsSequense.empty()) return;

    _target = _targetsSequense.front();
    _targetsSequense.pop_front();
    _target.ShowTime = Time::time();
    _movementValue = 0;
    _lastPosition = transform()->position();
    _positionFlyStart = _lastPosition;
    _rotationFlyStart = transform()->rotation();
}

void MainCamera::LateUpdate() {
    Transform* target = _target.Object.Get();
    if (!target) return;
    Transform* self = transform();
    const float dt = Time::deltaTime();
    const Vector3 targetPosition = target->position();
    const Quaternion targetRotation = target->rotation();

    // The flight starts from a fixed pose but reads the target's pose every frame, so it also
    // lands on a moving target.
    if (_target.FlyTime >= 0) {
        _movementValue = _target.FlyTime > 0 ? Mathf::MoveTowards(_movementValue, 1, dt / _target.FlyTime) : 1;
        const float w = TimeMoveCurve.Evaluate(_movementValue);
        self->SetPositionAndRotation(_positionFlyStart + (targetPosition - _positionFlyStart) * Mathf::Clamp01(w),
                                     Quaternion::Lerp(_rotationFlyStart, targetRotation, w));
        return;
    }

    // While following, this value is only a timer: at 0.5 per second the target counts as arrived
    // after 2 s, wherever the camera is.
    _movementValue = Mathf::MoveTowards(_movementValue, 1, dt * MovementSpeed);
    if (FollowDamping <= -1) {
        self->SetPositionAndRotation(targetPosition, targetRotation);
        return;
    }
    // A damping of 5 in a frame of 0.02 s covers a tenth of the remaining distance; 0 leaves the
    // camera where it is.
    const float k = FollowDamping * dt;
    self->SetPositionAndRotation(Vector3::Lerp(self->position(), targetPosition, Mathf::Clamp01(k)),
                                 Quaternion::Lerp(self->rotation(), targetRotation, k));
}

void MainCamera::Queue(Transform* target, float lockTime, float flyTime) {
    _targetsSequense.push_back(TargetData{Ref<Transform>(target), lockTime, -1, flyTime});
    // This is the newest target queued, which may not be the one being shown.
    _lastTarget = target;
}

void MainCamera::DropAll() {
    _targetsSequense.clear();
    _target = TargetData{};
}

void MainCamera::SetTarget(Transform* target, float lockTime, float flyTime) {
    MainCamera* camera = Instance.Get();
    if (!camera || !target) return;
    camera->Queue(target, lockTime, flyTime);
}

void MainCamera::SetTargetAndReturn(Transform* target, float lockTime, float flyTime) {
    MainCamera* camera = Instance.Get();
    if (!camera || !target) return;
    // Must be read before queuing, because Queue overwrites _lastTarget.
    Transform* back = camera->_lastTarget.Get();
    camera->Queue(target, lockTime, flyTime);
    camera->Queue(back, 0, -1);
}

void MainCamera::SetTargetForce(Transform* target, float lockTime) {
    MainCamera* camera = Instance.Get();
    if (!camera) return;
    camera->DropAll();
    camera->Queue(target, lockTime, -1);
}

void MainCamera::SetTargetAndReturnForce(Transform* target, float lockTime) {
    MainCamera* camera = Instance.Get();
    if (!camera || !target) return;
    // DropAll leaves _lastTarget alone, but the first Queue below replaces it.
    Transform* back = camera->_lastTarget.Get();
    camera->DropAll();
    camera->Queue(target, lockTime, -1);
    camera->Queue(back, 0, -1);
}

Transform* MainCamera::GetLastTarget() {
    MainCamera* camera = Instance.Get();
    return camera ? camera->_lastTarget.Get() : nullptr;
}

bool MainCamera::TryGetLastTarget(Transform*& target) {
    target = GetLastTarget();
    return target != nullptr;
}

void MainCamera::SetDamping(float damping) {
    if (MainCamera* camera = Instance.Get()) camera->FollowDamping = damping;
}
