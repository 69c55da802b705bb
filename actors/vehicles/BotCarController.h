#pragma once
// An armed enemy car driven along its path by a walker: the wheels steer and roll with the car's motion,
// the body dips as it brakes near the end, and it blows up when destroyed. Damage receiver and objective.
#include <vector>

#include "actors/vehicles/CarVehicle.h"

class BotCarController : public SceneComponent, public CarVehicle {
public:
    using CarVehicle::IsAlive;  // the health, not the object's lifetime
    std::vector<Ref<Transform>> SitPositions;
    Ref<Transform> CameraPoint;
    float BrakePathValue = 0.8f;
    float& Steer() { return _drive.Steer; }

    void Start() override { StartDrive(); }
    void OnEnable() override { ResetDrive(); }
    void FixedUpdate() override { StepDrive(); }
    void Update() override;

protected:
    const SceneComponent& Car() const override { return *this; }
};
