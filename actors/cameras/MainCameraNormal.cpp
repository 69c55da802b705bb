/*
 * Moves a camera in two phases: a curved transition from where it stood to the target, then
 * following in the way FollowType selects. Update takes the next queued target once the lock time
 * is over and the movement value is 1; LateUpdate drives that value and the pose. The static calls
 * work on Instance: most queue a target, the force variants empty the queue first, and
 * SetTargetInstantly skips both queue and transition.
 */
#include "actors/cameras/MainCameraNormal.h"

#include "platform/core/Time.h"

void MainCameraNormal::Awake() {
    Instance = this;
    // Instance must be set before this, because the static call works through it.
    if (FollowTarget) SetTargetInstantly(FollowTarget.Get(), 0);
}

Transform* MainCameraNormal::GetTarget() {
    MainCameraNormal* c = Instance.Get();
    return c ? c->_target.Object.Get() : nullptr;
}

// Becomes true when Update takes a target from the queue, not when the target is queued.
bool MainCameraNormal::InTransition() {
    MainCameraNormal* c = Instance.Get();
    return c && c->_transition;
}

void MainCameraNormal::Update() {
    const bool hasTarget = static_cast<bool>(_target.Object);
    // The transition uses up lock time too: a lock of 3 s with a transition of 2 s leaves one
    // second of following.
    if (hasTarget && _target.LockTime > 0 && Time::time() - _target.ShowTime < _target.LockTime) return;
    if (hasTarget && _movementValue != 1) return;
    if (_targets.empty()) return;
    _target = _targets.front();
    _targets.pop_front();
    _target.ShowTime = Time::time();
    _movementValue = 0;
    // The transition blends from this stored pose, not from the moving camera.
    _lastPosition = transform()->position();
    _lastRotation = transform()->rotation();
    _transition = true;
}

void MainCameraNormal::LateUpdate() {
    Transform* target = _target.Object.Get();
    if (!target) return;
    Transform* self = transform();
    const float dt = Time::deltaTime();
    // A transition time of 0 arrives at once.
    _movementValue = TransitionTime > 0 ? Mathf::MoveTowards(_movementValue, 1, dt / TransitionTime) : 1;
    const float w = TransitionCurve.Evaluate(_movementValue);
    // The flag gives the transition one last pass after the value reaches 1, so the curve's end
    // pose is written before following begins, even when the transition time is 0.
    if (_movementValue < 1 || _transition) {
        if (_movementValue >= 1) _transition = false;
        self->SetPositionAndRotation(Vector3::Lerp(_lastPosition, target->position(), Mathf::Clamp01(w)),
                                     Quaternion::Lerp(_lastRotation, target->rotation(), w));
        return;
    }
    switch (FollowType) {
        case FollowTypes::Fixed: self->SetPositionAndRotation(target->position(), target->rotation()); return;
        case FollowTypes::SmoothDump:
            // SmoothDamp carries its speed from frame to frame in _positionVelocity, so that has
            // to outlive the call.
            self->SetPosition(Vector3::SmoothDamp(self->position(), target->position(), _positionVelocity,
                                                  FollowSmoothDamping, dt));
            break;
        case FollowTypes::Lerp:
            // A damping of 4 in a frame of 0.05 s covers a fifth of the remaining distance.
            self->SetPosition(Vector3::Lerp(self->position(), target->position(), Mathf::Clamp01(FollowLerpDamping * dt)));
            break;
    }
    // Fixed has already returned, so only the two eased modes get here.
    self->SetRotation(Quaternion::Lerp(self->rotation(), target->rotation(), dt * RotationLerpDamping));
}

void MainCameraNormal::Queue(Transform* target, float lockTime) {
    _targets.push_back(TargetData{Ref<Transform>(target), lockTime, -1});
    _lastTarget = target;
}

// Keeps _lastTarget, so the return calls can still go back to it.
void MainCameraNormal::DropAll() {
    _targets.clear();
    _target = TargetData{};
}

void MainCameraNormal::SetTarget(Transform* target, float lockTime) {
    MainCameraNormal* c = Instance.Get();
    if (!c || !target) return;
    c->Queue(target, lockTime);
}

void MainCameraNormal::SetTargetAndReturn(Transform* target, float lockTime) {
    MainCameraNormal* c = Instance.Get();
    if (!c || !target) return;
    // Read first, because Queue makes the new target the last one.
    Transform* back = c->_lastTarget.Get();
    c->Queue(target, lockTime);
    c->Queue(back, 0);
}

void MainCameraNormal::SetTargetForce(Transform* target, float lockTime) {
    MainCameraNormal* c = Instance.Get();
    if (!c) return;
    // Dropping the current target also ends its lock, so the next Update can start the new
    // transition.
    c->DropAll();
    c->Queue(target, lockTime);
}

void MainCameraNormal::SetTargetAndReturnForce(Transform* target, float lockTime) {
    MainCameraNormal* c = Instance.Get();
    if (!c || !target) return;
    Transform* back = c->_lastTarget.Get();
    c->DropAll();
    c->Queue(target, lockTime);
    c->Queue(back, 0);
}

void MainCameraNormal::SetTargetInstantly(Transform* target, float lockTime) {
    MainCameraNormal* c = Instance.Get();
    if (!c || !target) return;
    c->_targets.clear();
    c->_target = TargetData{Ref<Transform>(target), lockTime, Time::time()};
    c->_lastTarget = target;
    // Marked as arrived with no transition, so LateUpdate goes straight to following and only the
    // lock time can hold back the queue.
    c->_movementValue = 1;
    c->_transition = false;
    c->transform()->SetPositionAndRotation(target->position(), target->rotation());
    c->_lastPosition = target->position();
    c->_lastRotation = target->rotation();
}

Transform* MainCameraNormal::GetLastTarget() {
    MainCameraNormal* c = Instance.Get();
    return c ? c->_lastTarget.Get() : nullptr;
}

bool MainCameraNormal::TryGetLastTarget(Transform*& target) {
    target = GetLastTarget();
    return target != nullptr;
}

// Affects only the position in Lerp mode; SmoothDump and the rotation have rates of their own.
void MainCameraNormal::SetDamping(float damping) {
    if (MainCameraNormal* c = Instance.Get()) c->FollowLerpDamping = damping;
}
