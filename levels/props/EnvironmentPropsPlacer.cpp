/*
 * Clears the object's children, then casts random rays from a rectangle around it and puts a prop
 * where a ray meets the target ground at a gentle enough slope. Count is measured in accepted
 * hits, not in placed props: a hit too close to an earlier prop still uses up a turn, so fewer
 * props than Count can result without the warning.
 */
#include "levels/props/EnvironmentPropsPlacer.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

int EnvironmentPropsPlacer::Place() {
    std::vector<Transform*> children = transform()->children();
    // Walks a local list of the children, so destroying them does not disturb the loop.
    for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyImmediate((*it)->gameObject());
    if (!TargetPlacement || Count <= 0 || Templates.empty()) return 0;
    std::vector<Vector3> placed;
    int counted = 0, attempts = 0;
    const int maxAttempts = Count * MaxAttemptsPerProp;
    while (counted < Count && attempts++ < maxAttempts) {
        const Vector3 from = transform()->position() +
                             Vector3(BoundsSize.x / 2 * Random::Range(-1.0f, 1.0f), 0, BoundsSize.z / 2 * Random::Range(-1.0f, 1.0f));
        RaycastHit hit;
        if (!Physics::Raycast(from, -transform()->up(), hit)) continue;
        if (!hit.transform || hit.transform->gameObject() != TargetPlacement.Get()) continue;
        // For unit vectors this is the cosine of the slope against the placer's up axis: 1 when
        // level, 0.8 at about 37 degrees.
        const float flat = Vector3::Dot(hit.normal, transform()->up());
        if (flat <= SlopeThreshold) continue;
        ++counted;
        bool crowded = false;
        for (const Vector3& p : placed) crowded = crowded || (p - hit.point).magnitude() < RadiusThreshold;
        if (crowded) continue;
        const ObjectTemplate& t = Templates[static_cast<size_t>(Random::Range(0, static_cast<int>(Templates.size())))];
        SceneObject* copy = Instantiate(t, transform());
        if (!copy) continue;
        copy->transform()->SetPosition(hit.point);
        if (TargetLookat) {
            Vector3 look = TargetLookat->transform()->position() - hit.point;
            look.y = 0;
            if (look.magnitude() > 1e-4f) copy->transform()->SetRotation(Quaternion::LookRotation(look.normalized(), Vector3::up()));
        }
        // Flatter ground gives larger props: with the default limits a flat value of 0.9 gives k =
        // 0.5 and a scale factor of 1. A threshold of 1 or more takes k = 0, which avoids dividing
        // by zero.
        const float k = SlopeThreshold >= 1 ? 0.0f : Mathf::Clamp01((flat - SlopeThreshold) / (1 - SlopeThreshold));
        copy->transform()->SetLocalScale(copy->transform()->localScale() * (MinScale + k * (MaxScale - MinScale)));
        placed.push_back(hit.point);
    }
    if (counted < Count) Log::Warning(gameObject()->name + ": props placer gave up; the ground below accepts too few points", gameObject());
    return static_cast<int>(placed.size());
}
