/*
 * Visits the cell centres of a grid around the object and puts one copy in each, shifted by up to
 * half a step; an invalid template or a step of zero or less places nothing.
 */
#include "levels/props/GrassPlacer.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

void GrassPlacer::Place() {
    if (!GrassTemplate.IsValid() || GridStep <= 0) return;
    const float half = GridStep / 2;
    // With size 5 and step 1 the centres run from -2 to 2, five per axis; the small addition keeps
    // the last one despite rounding.
    for (float x = half - GridSize.x / 2; x <= GridSize.x / 2 - half + 1e-4f; x += GridStep)
        for (float z = half - GridSize.y / 2; z <= GridSize.y / 2 - half + 1e-4f; z += GridStep) {
            const float dx = Random::Range(-half, half);
            const float dz = Random::Range(-half, half);
            const int angle = Random::Range(0, 360);
            SceneObject* copy = Instantiate(GrassTemplate, transform());
            if (!copy) continue;
            copy->transform()->SetPosition(transform()->position() + Vector3(x + dx, OffsetY, z + dz));
            copy->transform()->SetRotation(Quaternion::Euler(0, static_cast<float>(angle), 0));
        }
}
