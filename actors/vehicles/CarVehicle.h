#pragma once
// What the enemy car and the pickup truck share: a walker that drives the car along its path, the wheels
// that follow its motion, the body, and a destruction in a blast once its health is spent. A damage
// receiver and an objective (complete once destroyed). The vehicle component derives from it and from
// the scene component it is.
#include <memory>
#include <utility>
#include <vector>

#include "actors/vehicles/CarWheels.h"
#include "combat/damage/IDamageable.h"
#include "levels/ICondition.h"
#include "platform/animation/Spline.h"
#include "platform/core/Events.h"
#include "platform/render/Rendering.h"

class CarVehicle : public IDamageable, public ICondition {
public:
    using Wheel = CarWheel;
    Ref<BezierSpline> StartPath;
    Ref<Transform> Body;
    std::vector<Wheel> Wheels;
    Ref<BezierWalker> Walker;
    float BrakeBodyAngle = 2;
    float Health = 100;
    SceneEvent<> DestroyEvent;
    std::vector<Ref<Renderer>> Renderers;
    std::shared_ptr<Material> ExplodedMaterial;

    bool IsAlive() const { return Health > 0; }
    float Speed() const { return _drive._speed; }
    const CarDrive& Drive() const { return _drive; }
    CarDrive& Drive() { return _drive; }
    // Starts the walker on the path from its beginning.
    void SetPath(BezierSpline* spline);

    // IDamageable
    SceneObject* GetDamagedObject() const override { return Car().gameObject(); }
    void OnDamage(DamageData damage) override;
    // ICondition
    bool IsComplete() const override { return !IsAlive(); }
    float GetProgress() const override { return IsAlive() ? 0.0f : 1.0f; }
    SceneObject* GetConditionObject() const override { return Car().gameObject(); }

    // The ground the wheels stand on: everything but the bodies of cars and characters.
    static int GroundMask();

protected:
    virtual const SceneComponent& Car() const = 0;
    SceneComponent& Car() { return const_cast<SceneComponent&>(std::as_const(*this).Car()); }
    // The vehicle's own hooks call these.
    void StartDrive();
    void ResetDrive() { _drive.Reset(Car().transform()); }
    void StepDrive();

    CarDrive _drive;

private:
    // The walker stops, a blast goes off at the car, the body falls free with the speed it had, and the
    // renderers take the burnt material.
    void Explode();
};
