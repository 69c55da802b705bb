/*
 * Samples a ballistic curve at fixed time steps and passes it to a line renderer. Cast fills a
 * list and looks ahead for obstacles; its result serves as the count for the DrawTrajectory that
 * takes a list. The other DrawTrajectory computes its points directly and tests no collisions.
 */
#include "combat/weapons/TrajectoryDrawer.h"

#include <algorithm>

#include "combat/damage/DamageData.h"
#include "platform/physics/Physics.h"

// The direction is normalised, so only force sets the launch speed.
Vector3 TrajectoryDrawer::GetTPoint(Vector3 start, Vector3 direction, float force, float t) {
    return start + SafeNormalize(direction) * force * t + Physics::gravity * (0.5f * t * t);
}

int TrajectoryDrawer::Cast(Vector3 start, Vector3 direction, float force, std::vector<Vector3>& points,
                           int ignoredLayers) const {
    // The caller's list size sets how far the arc is sampled; after an early return the entries
    // past the result keep their old values.
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        points[static_cast<size_t>(i)] = GetTPoint(start, direction, force, i * PointTimeInterval);
        // The tested segment runs ahead of the stored point: at an interval of 0.05 and i = 3 the
        // point is at 0.15 s and the segment spans 0.20 to 0.25 s.
        const Vector3 a = GetTPoint(start, direction, force, (i + 1) * PointTimeInterval);
        const Vector3 b = GetTPoint(start, direction, force, (i + 2) * PointTimeInterval);
        const Vector3 seg = b - a;
        // The mask is inverted because ignoredLayers names the layers to pass through.
        if (Physics::Raycast(a, seg, seg.magnitude(), ~ignoredLayers, QueryTriggerInteraction::Ignore))
            return i == n - 1 ? i : i + 1;
    }
    return n;
}

void TrajectoryDrawer::GetTrajectory(Vector3 start, Vector3 direction, float force, std::vector<Vector3>& points) const {
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = GetTPoint(start, direction, force, static_cast<float>(i) * PointTimeInterval);
}

void TrajectoryDrawer::DrawTrajectory(LineRenderer& line, const std::vector<Vector3>& points, int count) {
    const int n = count < 0 ? static_cast<int>(points.size()) : std::min(count, static_cast<int>(points.size()));
    line.SetPositionCount(n);
    for (int i = 0; i < n; ++i) line.SetPosition(i, points[static_cast<size_t>(i)]);
}

void TrajectoryDrawer::DrawTrajectory(Vector3 start, Vector3 direction, float force, int points, LineRenderer& line) const {
    line.SetPositionCount(points);
    for (int i = 0; i < points; ++i) line.SetPosition(i, GetTPoint(start, direction, force, i * PointTimeInterval));
}
