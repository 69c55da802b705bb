#include "combat/damage/SphereRayCast.h"

#include <algorithm>

std::vector<RaycastHit> SphereRayCast::Cast(Vector3 position, Vector3 forward, float radius, int step,
                                            int ignoredLayers) {
    std::vector<RaycastHit> out;
    if (step <= 0) return out;  // a zero step would never end
    const int mask = ~ignoredLayers;
    RaycastHit hit;
    for (int a = 0; a < 360 - step || a == 0; a += step) {
        int b = 0;
        do {
            const Vector3 dir = Quaternion::Euler(static_cast<float>(b), static_cast<float>(a), 0) * forward;
            if (Physics::Raycast(position, dir, hit, radius, mask, QueryTriggerInteraction::Ignore)) {
                const bool seen = std::any_of(out.begin(), out.end(),
                                              [&](const RaycastHit& h) { return h.collider == hit.collider; });
                if (!seen) out.push_back(hit);
            }
            b += step;
        } while (b < 360 - step);
    }
    return out;
}
