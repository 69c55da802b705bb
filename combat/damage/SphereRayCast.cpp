#include "combat/damage/SphereRayCast.h"

#include <algorithm>
#include <cmath>

namespace {
// Where a collider the fan has not met yet could still be met: its world box, padded.
struct Candidate {
    Collider* collider;
    Vector3 min, max;
    bool met;
};

// The segment from + t * delta, t in [0, 1], touches the box.
bool SegmentTouches(Vector3 from, Vector3 delta, Vector3 mn, Vector3 mx) {
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(delta[i]) < 1e-12f) {
            if (from[i] < mn[i] || from[i] > mx[i]) return false;
            continue;
        }
        float a = (mn[i] - from[i]) / delta[i], b = (mx[i] - from[i]) / delta[i];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    return true;
}

std::vector<Collider*> s_near;
std::vector<Candidate> s_candidates;
}  // namespace

std::vector<RaycastHit> SphereRayCast::Cast(Vector3 position, Vector3 forward, float radius, int step,
                                            int ignoredLayers) {
    std::vector<RaycastHit> out;
    if (step <= 0) return out;  // a zero step would never end
    const int mask = ~ignoredLayers;
    // A ray only adds a collider it is the first to meet, so a ray that passes no collider still unmet is
    // skipped, and the fan ends once every collider in reach is met. The rays cast are the ones that could
    // add a hit, in the same order, so the hits are those of casting them all. A collider around the point
    // is never hit by a ray from inside it.
    s_near.clear();
    const float reach = std::fabs(radius) + 0.1f;
    Physics::CollidersInBox(Bounds(position, Vector3::one() * (2 * reach)), s_near, mask, QueryTriggerInteraction::Ignore);
    s_candidates.clear();
    for (Collider* c : s_near) {
        if (c->ContainsPoint(position)) continue;
        const Bounds b = c->bounds();
        const Vector3 pad = Vector3::one() * 0.05f;
        s_candidates.push_back({c, b.min() - pad, b.max() + pad, false});
    }
    size_t unmet = s_candidates.size();
    RaycastHit hit;
    for (int a = 0; (a < 360 - step || a == 0) && unmet > 0; a += step) {
        int b = 0;
        do {
            const Vector3 dir = Quaternion::Euler(static_cast<float>(b), static_cast<float>(a), 0) * forward;
            b += step;
            const Vector3 delta = dir.normalized() * radius;
            bool couldAdd = false;
            for (const Candidate& k : s_candidates)
                if (!k.met && SegmentTouches(position, delta, k.min, k.max)) {
                    couldAdd = true;
                    break;
                }
            if (!couldAdd) continue;
            if (Physics::Raycast(position, dir, hit, radius, mask, QueryTriggerInteraction::Ignore)) {
                const bool seen = std::any_of(out.begin(), out.end(),
                                              [&](const RaycastHit& h) { return h.collider == hit.collider; });
                if (seen) continue;
                out.push_back(hit);
                for (Candidate& k : s_candidates)
                    if (k.collider == hit.collider && !k.met) {
                        k.met = true;
                        --unmet;
                    }
            }
        } while (b < 360 - step && unmet > 0);
    }
    return out;
}
