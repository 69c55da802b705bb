#pragma once
// Vectors compared a component at a time, each within `tolerance`.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

inline void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
