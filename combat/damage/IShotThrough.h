#pragma once
// A thin object that bullets pass: the weapon tells it about the hit and it carries the shot on.
#include "combat/damage/DamageTypes.h"
#include "platform/core/Object.h"

class IShotThrough {
public:
    virtual ~IShotThrough() = default;
    virtual SceneObject* ShotThroughObject() const = 0;
    virtual void OnShot(DamageTypes type, float value, Vector3 direction, Vector3 point, Transform* hitObject) = 0;
};
