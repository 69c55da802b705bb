/*
 * Moves the snake to a target point, aligns it, and plays its scare, strike and death triggers.
 * GoTo sets the point and the moving flag; Update then walks, and on arrival clears the flag,
 * raises DestinationEvent and from the next frame turns toward the align transform. Attack also
 * clears the flag, so a strike cuts a crawl short without that event. CobraBot drives the same
 * calls from the number keys.
 */
#include "actors/enemies/CobraController.h"

#include "platform/animation/AnimatorParameter.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"

namespace {
// Written and read every frame.
const AnimatorParameter kIsMoving("IsMoving");
const AnimatorParameter kMoveSpeed("MoveSpeed");
}  // namespace

void CobraController::Terrifield() {
    if (_isMoving) return;
    if (Animator* a = GetAnimator.Get()) a->SetTrigger("Terrifield");
}

void CobraController::Attack(Transform*) { StartRoutine(AttackIE()); }

Routine CobraController::AttackIE() {
    _isMoving = false;
    if (Animator* a = GetAnimator.Get()) a->SetTrigger("Attack");
    co_await Wait::NextFrame();
}

void CobraController::Update() {
    if (!IsAlive()) return;
    Animator* a = GetAnimator.Get();
    if (a) kIsMoving.SetBool(*a, _isMoving);
    const float dt = Time::deltaTime();
    Transform* t = transform();
    if (_isMoving) {
        Transform* target = _targetPoint.Get();
        if (!target) {
            _isMoving = false;
            return;
        }
        // The animator's MoveSpeed parameter scales both walk and turn, so without an animator the
        // snake stays where it is.
        const float speed = a ? kMoveSpeed.GetFloat(*a) : 0.0f;
        const Vector3 from = t->position();
        t->SetPosition(Vector3::MoveTowards(from, target->position(), speed * MoveSpeed * dt));
        const Vector3 dir = target->position() - from;
        // On the point itself there is no way to face: the turn waits for the align step.
        if (dir.sqrMagnitude() > 1e-10f)
            t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(dir, t->up()), speed * RotationSpeed * dt));
        if ((t->position() - target->position()).magnitude() < 0.00001f) {
            // The reached point replaces whatever AlignTo set during the walk; an alignment meant
            // to last has to be set after arrival, for instance from DestinationEvent.
            _alignTransform = target;
            _isMoving = false;
            DestinationEvent.Invoke();
        }
    } else if (Transform* align = _alignTransform.Get()) {
        t->SetRotation(Quaternion::Slerp(t->rotation(), align->rotation(), dt * RotationSpeed));
    }
}

void CobraController::OnDamage(DamageData damage) {
    if (!IsAlive()) return;
    Health -= damage.Value;
    // Matches the limit in IsAlive: 1.5 health less 1 leaves 0.5, which is dead, so later hits
    // return early and Die is triggered once.
    if (Health < 1) {
        if (Animator* a = GetAnimator.Get()) a->SetTrigger("Die");
        DeadEvent.Invoke();
    }
}

void CobraBot::Update() {
    CobraController* c = Controller.Get();
    if (!c) return;
    const KeyCode keys[3] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
    for (size_t i = 0; i < 3 && i < Points.size(); ++i)
        if (Input::GetKeyDown(keys[i]) && Points[i]) {
            c->GoTo(Points[i].Get());
            c->AlignTo(Points[i].Get());
        }
}
