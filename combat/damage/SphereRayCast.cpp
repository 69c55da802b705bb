#include "combat/damage/SphereRayCast.h"

#include <algorithm>
#include <cmath>

namespace {
// Where a collider the fan has not met yet could still be met: its world box, padded, and the cone of
// directions from the fan's point that can reach the box (the box's bounding sphere seen from the point).
struct Candidate {
    Collider* collider;
    Vector3 min, max;
    Vector3 towards;  // unit, from the point to the box's centre
    float cosReach;   // a direction whose cosine to `towards` is below this misses the box; -2 when any may touch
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

// One direction of a fan: as the rays are cast, and its unit vector.
struct FanDirection {
    Vector3 dir, unit;
};

// The fan's directions in casting order, computed once per step and forward (the same values every tick).
const std::vector<FanDirection>& Directions(int step, Vector3 forward) {
    struct Fan {
        int step;
        Vector3 forward;
        std::vector<FanDirection> dirs;
    };
    static std::vector<Fan> fans;
    for (const Fan& f : fans)
        if (f.step == step && f.forward == forward) return f.dirs;
    Fan f{step, forward, {}};
    for (int a = 0; a < 360 - step || a == 0; a += step) {
        int b = 0;
        do {
            const Vector3 dir = Quaternion::Euler(static_cast<float>(b), static_cast<float>(a), 0) * forward;
            f.dirs.push_back({dir, dir.normalized()});
            b += step;
        } while (b < 360 - step);
    }
    fans.push_back(std::move(f));
    return fans.back().dirs;
}

std::vector<Collider*> s_near;
std::vector<Candidate> s_unmet;
}  // namespace

std::vector<RaycastHit> SphereRayCast::Cast(Vector3 position, Vector3 forward, float radius, int step,
                                            int ignoredLayers) {
    std::vector<RaycastHit> out;
    Cast(position, forward, radius, step, ignoredLayers, out);
    return out;
}

void SphereRayCast::Cast(Vector3 position, Vector3 forward, float radius, int step, int ignoredLayers,
                         std::vector<RaycastHit>& out) {
    out.clear();
    if (step <= 0) return;  // a zero step would never end
    const int mask = ~ignoredLayers;
    // A ray only adds a collider it is the first to meet, so a ray that passes no collider still unmet is
    // skipped, and the fan ends once every collider in reach is met. The rays cast are the ones that could
    // add a hit, in the same order, so the hits are those of casting them all. A collider around the point
    // is never hit by a ray from inside it, and one beyond the fan's reach is never met.
    s_near.clear();
    const float reach = std::fabs(radius) + 0.1f;
    Physics::CollidersInBox(Bounds(position, Vector3::one() * (2 * reach)), s_near, mask, QueryTriggerInteraction::Ignore);
    s_unmet.clear();
    for (Collider* c : s_near) {
        if (c->ContainsPoint(position)) continue;
        const Bounds b = c->bounds();
        const Vector3 pad = Vector3::one() * 0.05f;
        Candidate k{c, b.min() - pad, b.max() + pad, {}, -2};
        // The cone is widened a little past the sphere, so rounding never drops a direction the box test takes.
        const Vector3 centre = (k.min + k.max) * 0.5f, to = centre - position;
        const float sphere = (k.max - k.min).magnitude() * 0.5f * 1.0001f + 1e-4f, dist = to.magnitude();
        if (dist - sphere > std::fabs(radius) * 1.001f + 1e-3f) continue;
        if (radius > 0 && dist > sphere) {
            const float sin = sphere / dist;
            k.towards = to / dist;
            k.cosReach = std::sqrt(std::max(0.0f, 1 - sin * sin)) - 1e-3f;
        }
        s_unmet.push_back(k);
    }
    if (s_unmet.empty()) return;
    RaycastHit hit;
    for (const FanDirection& d : Directions(step, forward)) {
        const Vector3 delta = d.unit * radius;
        bool couldAdd = false;
        for (const Candidate& k : s_unmet)
            if (Vector3::Dot(d.unit, k.towards) >= k.cosReach && SegmentTouches(position, delta, k.min, k.max)) {
                couldAdd = true;
                break;
            }
        if (!couldAdd) continue;
        if (!Physics::Raycast(position, d.dir, hit, radius, mask, QueryTriggerInteraction::Ignore)) continue;
        if (std::any_of(out.begin(), out.end(), [&](const RaycastHit& h) { return h.collider == hit.collider; }))
            continue;
        out.push_back(hit);
        s_unmet.erase(std::remove_if(s_unmet.begin(), s_unmet.end(),
                                     [&](const Candidate& k) { return k.collider == hit.collider; }),
                      s_unmet.end());
        if (s_unmet.empty()) break;
    }
}
