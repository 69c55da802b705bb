/*
 * Builds figures and props from coloured primitive shapes. Add makes one shape as a child of a
 * given transform, and AddBody calls it for each body part of a character, sized by that part's
 * sphere collider.
 */
#include "content/templates/PrimitiveVisuals.h"

#include "characters/HumanoidBodyPart.h"
#include "platform/physics/Physics.h"

namespace PrimitiveVisuals {
MeshRenderer* Add(Transform* parent, PrimitiveType type, Vector3 localScale, Color color, Vector3 localPosition) {
    SceneObject* o = CreatePrimitiveObject(type, "Visual", parent);
    o->transform()->SetLocalPosition(localPosition);
    o->transform()->SetLocalScale(localScale);
    auto* renderer = o->GetComponent<MeshRenderer>();
    renderer->material()->SetColor(color);
    return renderer;
}

void AddBody(SceneObject* character, Color team) {
    for (HumanoidBodyPart* part : character->GetComponentsInChildren<HumanoidBodyPart>(true)) {
        auto* sphere = part->GetComponent<SphereCollider>();
        // A part with no sphere collider counts as radius 0.1, which gives a head 0.2 across or a
        // torso 0.32 wide, 0.24 high and 0.16 deep.
        const float r = sphere ? sphere->radius : 0.1f;
        switch (part->PartType) {
            case HumanoidBodyPart::Head: Add(part->transform(), PrimitiveType::Sphere, Vector3::one() * (2 * r), Skin); break;
            case HumanoidBodyPart::Body: Add(part->transform(), PrimitiveType::Cube, {3.2f * r, 2.4f * r, 1.6f * r}, team); break;
            default: Add(part->transform(), PrimitiveType::Capsule, {2 * r, 2.5f * r, 2 * r}, team); break;
        }
    }
}
}  // namespace PrimitiveVisuals
