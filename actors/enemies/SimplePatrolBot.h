#pragma once
// The brain of an enemy that walks a circuit of way points and never fights: it walks to each point in
// turn, stands there a while and goes on until it dies. It is its own health, damage receiver and
// objective (complete when dead).
#include <vector>

#include "actors/enemies/BotVitals.h"
#include "combat/damage/DamageData.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class Humanoid;
class WayPoint;

class SimplePatrolBot : public SceneComponent, public ObjectiveBotVitals {
public:
    using ObjectiveBotVitals::IsAlive;  // the health, not the object's lifetime
    Ref<Humanoid> Controlled;
    std::vector<Ref<WayPoint>> TargetPoints;
    float StayTime = 5;
    // The killing hit: direction, point, hit transform.
    SceneEvent<Vector3, Vector3, Transform*> DeadEventPhysics;
    // Every hit taken alive: value, direction, point, hit transform.
    SceneEvent<float, Vector3, Vector3, Transform*> OnDamageEvent;

    void Start() override;

    void OnDamage(DamageData damage) override;

    int PointIndex() const { return _index; }
    bool IsStaying() const { return _staying; }

protected:
    const SceneComponent& Owner() const override { return *this; }

private:
    Routine BrainIE();
    void Die(const DamageData& damage);

    float _startStayTime = 0;
    int _index = -1;
    bool _arrived = false;
    bool _staying = false;
    RoutineHandle _brainCor;
    ListenerToken _arrivalToken = 0;
};
