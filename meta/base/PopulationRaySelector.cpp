/*
 * Holds what was under the finger at touch-down and applies it on release, so dragging off the
 * target does not change the choice.
 */
#include "meta/base/PopulationRaySelector.h"

#include "platform/render/Rendering.h"

void PopulationRaySelector::Update() {
    IsoCameraMover* mover = CameraMover.Get();
    if (!mover) return;
    const std::vector<Finger*> fingers = mover->Touches.GetFingers();
    if (fingers.size() != 1) {
        _hitTransform.Reset();
        _pending = false;
        return;
    }
    Finger* finger = fingers[0];
    if (finger->down) {
        _hitTransform.Reset();
        _pending = true;
        if (Camera* camera = Camera::main()) {
            RaycastHit hit;
            const Ray ray = camera->ScreenPointToRay({finger->screenPosition.x, finger->screenPosition.y, 0});
            if (Physics::Raycast(ray, hit, 10000, CastMask, QueryTriggerInteraction::Ignore) && hit.collider)
                _hitTransform = hit.collider->transform();
        }
    }
    if (finger->up) {
        // A null target is passed on purpose for a tap that hit nothing. After a second finger
        // _pending is false, so the remaining finger's release leaves the camera alone.
        if (_pending) mover->SetFollowTarget(_hitTransform.Get());
        _hitTransform.Reset();
        _pending = false;
    }
}
