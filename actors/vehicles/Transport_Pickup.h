#pragma once
// The pickup truck: driven along its path like the enemy cars, with a shaking body, a door and the camera's
// car shake; the vehicle the player rides in. Damage receiver and objective.
#include "actors/vehicles/CarVehicle.h"
#include "actors/vehicles/OpenableDoor.h"
#include "actors/vehicles/TransportBase.h"

class MainCameraCarShake;

class Transport_Pickup : public TransportBase, public CarVehicle {
public:
    using CarVehicle::IsAlive;  // the health, not the object's lifetime
    Ref<OpenableDoor> LeftDoor;
    Ref<MainCameraCarShake> CarShake;
    float BodyShakeMaxAngles = 2;
    float BodyShakeSpeed = 50;
    float StartBrakeDistance = 0.8f;
    SceneEvent<> DestinationEvent;

    float BrakeAngle() const { return _brakeAngle; }
    Vector3 BodyShakeAngles() const { return _bodyShakeAngles; }

    void DoorOpen() {
        if (LeftDoor) LeftDoor->Open();
    }
    void DoorClose() {
        if (LeftDoor) LeftDoor->Close();
    }

    void Awake() override;
    void Start() override { StartDrive(); }
    void OnEnable() override { ResetDrive(); }
    void FixedUpdate() override { StepDrive(); }
    void Update() override;

protected:
    const SceneComponent& Car() const override { return *this; }

private:
    float _brakeAngle = 0;
    Vector3 _bodyShakeAngles, _bodyShakeAnglesTarget;
};
