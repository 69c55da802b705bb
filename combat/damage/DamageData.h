#pragma once
// One hit of any kind: a bullet, a pellet, a blast, a fire or gas tick, a kill zone. Copied when passed.
#include <string>

#include "combat/damage/DamageTypes.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

struct DamageData {
    DamageTypes Type = DamageTypes::None;
    float Value = 0;
    // Bullets: unit shot direction; blasts: unit direction from the centre times the force; ticks: zero.
    Vector3 Direction;
    Vector3 Point;
    Ref<Transform> HittedObject;
    std::string AdditionalInfo;
};

// Unit vector of v, zero when it is too short to have a direction.
inline Vector3 SafeNormalize(Vector3 v, float minLength = 0.00001f) {
    float m = v.magnitude();
    return m < minLength ? Vector3{} : v / m;
}
