/*
 * Merges renderer bounds into one box; a null object gives a default box.
 */
#include "frame/utils/GOBoundsCalculator.h"

#include "platform/core/Object.h"
#include "platform/render/Rendering.h"

Bounds GOBoundsCalculator::Calculate(SceneObject* object) {
    if (!object) return {};
    // The object's position stays inside the result, even when its renderers are all elsewhere.
    Bounds b(object->transform()->position(), Vector3{});
    for (Renderer* r : object->GetComponentsInChildren<Renderer>(false)) b.Encapsulate(r->bounds());
    return b;
}
