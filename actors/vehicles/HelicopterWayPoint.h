#pragma once
// A stop on the helicopter's path and the heading to hold there (its LookAt's forward).
#include "platform/core/Object.h"

class HelicopterWayPoint : public SceneComponent {
public:
    Ref<Transform> LookAt;
};
