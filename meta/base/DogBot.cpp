/*
 * Walks the object to a target in a straight line. GoTo stores the target and restarts the MoveIE
 * routine, which steps the position frame by frame, while Update separately turns the body and
 * feeds the animator. Both read the target reference, and _isMoving tells Update when to act.
 */
#include "meta/base/DogBot.h"

#include "platform/core/Time.h"

void DogBot::GoTo(Transform* point) {
    if (_moveCor) StopRoutine(_moveCor);
    _isMoving = false;
    _targetPoint = point;
    _moveCor = StartRoutine(MoveIE());
}

Routine DogBot::MoveIE() {
    _isMoving = true;
    for (;;) {
        Transform* target = _targetPoint.Get();
        if (!target) {
            _isMoving = false;
            co_return;
        }
        Transform* t = transform();
        // MoveTowards does not overshoot, so the last step lands on the target and meets even this
        // tiny tolerance.
        if (Vector3::Distance(t->position(), target->position()) <= 0.00001f) {
            _isMoving = false;
            DestinationEvent.Invoke();
            co_return;
        }
        t->SetPosition(Vector3::MoveTowards(t->position(), target->position(), MoveSpeed * Time::deltaTime()));
        co_await Wait::NextFrame();
    }
}

void DogBot::Update() {
    if (Animator* a = GetAnimator.Get()) a->SetBool("IsMoving", _isMoving);
    Transform* target = _targetPoint.Get();
    if (!_isMoving || !target) return;
    Vector3 to = target->position() - transform()->position();
    // A direction of nearly zero length gives LookRotation nothing to face.
    if (to.sqrMagnitude() < 1e-8f) return;
    const Quaternion look = Quaternion::LookRotation(to, transform()->up());
    transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), look, 20 * Time::deltaTime()));
}
