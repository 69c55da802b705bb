/*
 * Turns one finger's press and release into a click on a 3D object. The press stores the object
 * hit and the time and clears the swipe flag, later frames may set that flag, and the release
 * compares both ends and raises ClickEvent.
 */
#include "frame/ui/SelectableObjectLeanClickHandler.h"

#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace {
SceneObject* HitObject(const Ray& ray, int layers = LayerMask::DefaultRaycastLayers) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, Physics::Unlimited, layers) || !hit.collider) return nullptr;
    return hit.collider->gameObject();
}
}  // namespace

bool SelectableObjectLeanClickHandler::OverColliderCheck(Vector2 screenPosition, int ignoredLayers) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    return HitObject(cam->ScreenPointToRay({screenPosition.x, screenPosition.y, 0}), ~ignoredLayers) != nullptr;
}

void SelectableObjectLeanClickHandler::Update() {
    auto fingers = Use.GetFingers();
    if (fingers.size() != 1) return;
    Finger* f = fingers.front();
    Camera* cam = Camera::main();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay({f->screenPosition.x, f->screenPosition.y, 0});
    if (f->down) {
        _fingerDownTarget = HitObject(ray);
        _swiped = false;
        _pressTime = Time::time();
    }
    // Measures one frame's movement, not the total: at 160 dpi the default 0.3 allows 48 pixels
    // per frame.
    if (f->screenDelta().magnitude() > DragCancelDistance * Screen::dpi()) _swiped = true;
    if (f->up) {
        if (Time::time() - _pressTime < _clickLongTreshold && !_swiped) {
            SceneObject* target = _fingerDownTarget.Get();
            SceneObject* now = HitObject(ray);
            // A release elsewhere still raises the event, with a null target; a long or swiped
            // press raises none.
            if (!now || now != target) target = nullptr;
            OnClick(target);
        }
        _fingerDownTarget.Reset();
    }
}
