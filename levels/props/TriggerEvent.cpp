/*
 * Turns physics trigger callbacks into scene events, pairing a tagged exit with the very collider
 * whose entry was accepted.
 */
#include "levels/props/TriggerEvent.h"

#include "platform/physics/Physics.h"

void TriggerEvent::OnTriggerEnter(Collider* other) {
    if (!other) return;
    if (!TargetTag.empty()) {
        if (_enteredCollider) return;
        Transform* root = other->transform()->root();
        if (!root || root->gameObject()->tag != TargetTag) return;
        _enteredCollider = other;
    }
    EnterEvent.Invoke();
}

void TriggerEvent::OnTriggerExit(Collider* other) {
    if (TargetTag.empty() || !other || other != _enteredCollider.Get()) return;
    // Freed before the listeners run, so they see the volume as empty.
    _enteredCollider = nullptr;
    ExitEvent.Invoke();
}
