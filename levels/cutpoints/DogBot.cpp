/*
 * Walks the dog with one routine at a time: GoTo replaces any running walk, and MoveIE steps
 * toward the target each frame, then raises DestinationEvent on arrival. A null point or a target
 * that disappears ends the walk without the event.
 */
#include "levels/cutpoints/DogBot.h"

#include "platform/core/Time.h"

void DogBot::GoTo(Transform* point) {
    if (_moveCor.IsRunning()) StopRoutine(_moveCor);
    _isMoving = false;
    _targetPoint = point;
    if (point) _moveCor = StartRoutine(MoveIE());
}

Routine DogBot::MoveIE() {
    _isMoving = true;
    while (_targetPoint) {
        if (GetAnimator) GetAnimator->SetBool("IsMoving", _isMoving);
        const Vector3 at = transform()->position();
        const Vector3 to = _targetPoint->position();
        if ((to - at).magnitude() <= 0.00001f) {
            _isMoving = false;
            if (GetAnimator) GetAnimator->SetBool("IsMoving", false);
            DestinationEvent.Invoke();
            co_return;
        }
        Vector3 flat = to - at;
        // Height is dropped so the dog turns without pitching; straight above or below the target
        // no heading is left, hence the length test.
        flat.y = 0;
        if (flat.magnitude() > 0.001f) {
            const Quaternion look = Quaternion::LookRotation(flat.normalized(), transform()->up());
            transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), look, 20 * Time::deltaTime()));
        }
        // MoveTowards stops at the target instead of passing it, which lets the tiny arrival
        // distance be met.
        transform()->SetPosition(Vector3::MoveTowards(at, to, MoveSpeed * Time::deltaTime()));
        co_await Wait::NextFrame();
    }
    _isMoving = false;
}
