#pragma once
// Passes its animator's root motion on each update without applying it (the character's own transform is
// moved by whoever listens).
#include "platform/animation/Animation.h"
#include "platform/core/Events.h"

class MotionDeltaHook : public SceneComponent {
public:
    SceneEvent<Vector3, Quaternion> MoveEvent;

    void Awake() override { _animator = gameObject()->GetComponent<Animator>(); }
    // Runs after the animators have updated this frame.
    void LateUpdate() override {
        Animator* a = _animator.Get();
        if (!a) return;
        const Vector3 d = a->deltaPosition();
        if (d != Vector3::zero() || !(a->deltaRotation() == Quaternion::identity())) MoveEvent.Invoke(d, a->deltaRotation());
    }

private:
    Ref<Animator> _animator;
};
