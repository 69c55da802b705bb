#pragma once
// The pickup truck: driven along its path like the enemy cars, with a shaking body, a door and the camera's
// car shake; the vehicle the player rides in. Damage receiver and objective.
#include <memory>
#include <vector>

#include "actors/vehicles/CarWheels.h"
#include "actors/vehicles/OpenableDoor.h"
#include "actors/vehicles/TransportBase.h"
#include "combat/damage/IDamageable.h"
#include "levels/ICondition.h"
#include "platform/animation/Spline.h"
#include "platform/core/Events.h"
#include "platform/render/Rendering.h"

class MainCameraCarShake;

class Transport_Pickup : public TransportBase, public IDamageable, public ICondition {
public:
    using Wheel = CarWheel;
    Ref<BezierSpline> StartPath;
    Ref<OpenableDoor> LeftDoor;
    Ref<MainCameraCarShake> CarShake;
    Ref<Transform> Body;
    float BodyShakeMaxAngles = 2;
    float BodyShakeSpeed = 50;
    std::vector<Wheel> Wheels;
    Ref<BezierWalker> Walker;
    float StartBrakeDistance = 0.8f;
    float BrakeBodyAngle = 2;
    float Health = 100;
    SceneEvent<> DestroyEvent;
    SceneEvent<> DestinationEvent;
    std::vector<Ref<Renderer>> Renderers;
    std::shared_ptr<Material> ExplodedMaterial;

    bool IsAlive() const { return Health > 0; }
    float Speed() const { return _drive._speed; }
    float BrakeAngle() const { return _brakeAngle; }
    Vector3 BodyShakeAngles() const { return _bodyShakeAngles; }
    CarDrive& Drive() { return _drive; }

    void SetPath(BezierSpline* spline);
    void DoorOpen() {
        if (LeftDoor) LeftDoor->Open();
    }
    void DoorClose() {
        if (LeftDoor) LeftDoor->Close();
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override { _drive.Reset(transform()); }
    void FixedUpdate() override;
    void Update() override;

    // IDamageable
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    // ICondition
    bool IsComplete() const override { return !IsAlive(); }
    float GetProgress() const override { return IsAlive() ? 0.0f : 1.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    CarDrive _drive;
    float _brakeAngle = 0;
    Vector3 _bodyShakeAngles, _bodyShakeAnglesTarget;
};
