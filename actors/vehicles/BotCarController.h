#pragma once
// An armed enemy car driven along its path by a walker: the wheels steer and roll with the car's motion,
// the body dips as it brakes near the end, and it blows up when destroyed. Damage receiver and objective.
#include <memory>
#include <vector>

#include "actors/vehicles/CarWheels.h"
#include "combat/damage/IDamageable.h"
#include "levels/ICondition.h"
#include "platform/animation/Spline.h"
#include "platform/core/Events.h"
#include "platform/render/Rendering.h"

class BotCarController : public SceneComponent, public IDamageable, public ICondition {
public:
    using Wheel = CarWheel;
    std::vector<Ref<Transform>> SitPositions;
    Ref<Transform> CameraPoint;
    std::vector<Wheel> Wheels;
    Ref<Transform> Body;
    Ref<BezierWalker> Walker;
    float BrakePathValue = 0.8f;
    float BrakeBodyAngle = 2;
    Ref<BezierSpline> StartPath;
    float& Steer() { return _drive.Steer; }
    float Health = 100;
    SceneEvent<> DestroyEvent;
    std::vector<Ref<Renderer>> Renderers;
    std::shared_ptr<Material> ExplodedMaterial;

    bool IsAlive() const { return Health > 0; }
    float Speed() const { return _drive._speed; }
    const CarDrive& Drive() const { return _drive; }
    CarDrive& Drive() { return _drive; }

    void SetPath(BezierSpline* spline);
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
};

namespace CarExplosion {
// The destruction both vehicles share: the walker stops, a blast goes off at the car, the body falls free
// with the speed it had, and its renderers take the burnt material.
void Explode(SceneComponent* car, BezierWalker* walker, Vector3 velocity, const std::vector<Ref<Renderer>>& renderers,
             const std::shared_ptr<Material>& exploded);
// The ground the wheels stand on: everything but the bodies of cars and characters.
int GroundMask();
}  // namespace CarExplosion
