#pragma once
// The ballistic arc of a thrown grenade, with the look-ahead collision rule of the aim preview.
#include <vector>

#include "platform/render/Rendering.h"
#include "platform/core/Math.h"

class TrajectoryDrawer {
public:
    float PointTimeInterval = 0.05f;

    static Vector3 GetTPoint(Vector3 start, Vector3 direction, float force, float t);
    // Number of valid points; stops one to two steps short of the first obstacle.
    int Cast(Vector3 start, Vector3 direction, float force, std::vector<Vector3>& points, int ignoredLayers) const;
    void GetTrajectory(Vector3 start, Vector3 direction, float force, std::vector<Vector3>& points) const;
    // count −1: all points.
    static void DrawTrajectory(LineRenderer& line, const std::vector<Vector3>& points, int count);
    void DrawTrajectory(Vector3 start, Vector3 direction, float force, int points, LineRenderer& line) const;
};
