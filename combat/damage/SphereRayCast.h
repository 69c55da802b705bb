#pragma once
// A fan of rays in every direction from a point: the victims of fire and gas bursts.
#include <vector>

#include "platform/physics/Physics.h"

struct SphereRayCast {
    // Yaw and pitch in `step` degrees; rays over `radius`, on every layer but ignoredLayers, past triggers.
    // The first hit of each collider, in the order found.
    static std::vector<RaycastHit> Cast(Vector3 position, Vector3 forward, float radius, int step, int ignoredLayers);
    // The same into `out` (cleared first), which keeps its storage from tick to tick.
    static void Cast(Vector3 position, Vector3 forward, float radius, int step, int ignoredLayers,
                     std::vector<RaycastHit>& out);
};
