/*
 * Turns an animated body into a falling ragdoll and back. Start prepares the colliders and joints;
 * Kill then runs a routine that stops the animator, frees the parts, pushes them and raises their
 * drag over several frames. Disable cuts that routine short and restores the animated state, after
 * which Kill works again.
 */
#include "combat/damage/RagdollDeath.h"

#include <algorithm>

#include "characters/HumanoidBodyPart.h"
#include "platform/core/Time.h"

void RagdollDeath::Awake() {
    if (!_animator) _animator = GetComponent<Animator>();
}

void RagdollDeath::Start() {
    std::vector<Collider*> colliders;
    for (auto& p : RagdollParts)
        if (Rigidbody* rb = p.Get())
            for (Collider* c : rb->gameObject()->GetComponents<Collider>()) colliders.push_back(c);
    // Collisions between the body's own parts are switched off, so overlapping limbs do not push
    // each other apart once freed.
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i; j < colliders.size(); ++j) Physics::IgnoreCollision(colliders[i], colliders[j]);
    FixJoints();
}

void RagdollDeath::Kill(DamageData damage) {
    if (_dead) return;
    _dead = true;
    _kill = StartRoutine(IEKill(damage));
}

void RagdollDeath::Disable() {
    // Stopped first, or a death still waiting would free the parts again after they are made
    // kinematic below.
    if (_kill.IsRunning()) StopRoutine(_kill);
    _dead = false;
    for (auto& p : RagdollParts)
        if (Rigidbody* rb = p.Get()) rb->SetIsKinematic(true);
    if (Animator* a = _animator.Get()) a->SetEnabled(true);
}

Routine RagdollDeath::IEKill(DamageData damage) {
    if (Animator* a = _animator.Get()) a->SetEnabled(false);
    co_await Wait::NextFrame();
    for (auto& p : RagdollParts)
        if (Rigidbody* rb = p.Get()) rb->SetIsKinematic(false);
    // The push waits for a physics step with the parts already free, because a kinematic body
    // ignores forces.
    co_await Wait::FixedStep();
    const RagdollDeathConfig* config = Config.Get();
    // Without a config the body still falls, but gets no push and no added drag.
    if (!config) {
        Log::Warning("Config is null", gameObject());
        co_return;
    }
    ApplyImpulses(damage);
    const float start = MainPart ? MainPart->drag() : 0;
    float v = 0;
    while (v < 1) {
        // A DeadDragTime of zero or less gives a step of 1, so the full drag is reached in one
        // pass.
        v = Mathf::MoveTowards(v, 1, config->DeadDragTime > 0 ? Time::deltaTime() / config->DeadDragTime : 1);
        // From a start of 0 to a DeadDrag of 5, v = 0.5 gives a drag of 2.5.
        _drag = start + std::clamp(v, 0.0f, 1.0f) * (config->DeadDrag - start);
        for (auto& p : RagdollParts) {
            if (Rigidbody* rb = p.Get()) rb->SetDrag(_drag);
            co_await Wait::NextFrame();
        }
        // With no parts the inner loop never waits, so this keeps the routine from spinning within
        // one frame.
        if (RagdollParts.empty()) co_await Wait::NextFrame();
    }
}

void RagdollDeath::ApplyImpulses(const DamageData& damage) {
    const RagdollDeathConfig* config = Config.Get();
    if (!config) return;
    // Only the direction is used; its length, which an explosion scales by force, is dropped. A
    // near-zero direction gives no push.
    const Vector3 dir = damage.Direction.magnitude() <= 0.00001f ? Vector3{} : damage.Direction.normalized();
    const float force = config->GetImpactForce(damage.Type);
    if (Transform* hitT = damage.HittedObject.Get())
        for (auto& p : RagdollParts)
            if (Rigidbody* rb = p.Get(); rb && rb->transform() == hitT)
                rb->AddForce(dir * force * Random::Range(0.75f, 1.1f), ForceMode::Impulse);
    // The main part is pushed as well, so when it is also the struck part it gets both impulses.
    if (Rigidbody* main = MainPart.Get())
        main->AddForceAtPosition(dir * force * Random::Range(0.85f, 1.1f), damage.Point, ForceMode::Impulse);
}

void RagdollDeath::GetRigidbodies() {
    RagdollParts.clear();
    for (Rigidbody* rb : gameObject()->GetComponentsInChildren<Rigidbody>(true)) RagdollParts.emplace_back(rb);
    MainPart = RagdollParts.empty() ? nullptr : RagdollParts.front().Get();
}

void RagdollDeath::FixRigidbodies() {
    for (auto& p : RagdollParts)
        if (Rigidbody* rb = p.Get()) {
            rb->SetIsKinematic(true);
            rb->SetAngularDrag(0.01f);
            rb->interpolation = RigidbodyInterpolation::Interpolate;
            rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        }
}

void RagdollDeath::AddBodyParts() {
    // Parts that already have the component are skipped, so running this again adds no duplicates.
    for (auto& p : RagdollParts)
        if (Rigidbody* rb = p.Get(); rb && !rb->GetComponent<HumanoidBodyPart>())
            rb->gameObject()->AddComponent<HumanoidBodyPart>();
}

void RagdollDeath::FixJoints() {
    for (auto& p : RagdollParts)
        if (Rigidbody* rb = p.Get())
            if (auto* j = rb->GetComponent<CharacterJoint>()) j->enableProjection = true;
}
