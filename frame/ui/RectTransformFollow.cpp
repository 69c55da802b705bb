#include "frame/ui/RectTransformFollow.h"

#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

void RectTransformFollow::Awake() { _rectTransform = RectTransform::Ensure(gameObject()); }

void RectTransformFollow::LateUpdate() {
    RectTransform* self = _rectTransform.Get();
    if (!self) return;
    if (!UseWorldTarget) {
        if (RectTransform* t = Target.Get()) self->SetPosition(t->position());
        return;
    }
    Transform* world = WorldTarget.Get();
    Camera* cam = Camera::main();
    if (!world || !cam) return;
    const Vector3 p = cam->WorldToScreenPoint(world->position());
    // Behind the camera the projection is mirrored through the centre: stay where we were instead.
    if (p.z <= 0) return;
    self->SetPosition({p.x, p.y, self->position().z});
}
