#pragma once
// The ground fire of the fire grenade: flames in rings around the centre that burn everything within the
// radius in a fixed number of ticks, then die down.
#include <vector>

#include "platform/render/Rendering.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class SpreadingFire : public SceneComponent {
public:
    float SummaryDamage = 50;
    float DamageTickDelay = 1;
    float DamageTicks = 5;
    float Radius = 2.5f;
    float Step = 1;
    float RadialStep = 1;
    ObjectTemplate FirePartTemplate;

    const std::vector<Vector3>& FirePoints() const { return _firePoints; }
    int SpawnedFires() const { return static_cast<int>(_spawnedFires.size()); }
    float DamageTick() const { return _damageTick; }
    float DamagePart() const { return _damagePart; }

    void Start() override;
    void Update() override;
    void ApplyDamage();
    Routine DisableFire();

private:
    Routine SpawnIE();
    std::vector<Vector3> _firePoints;
    std::vector<Ref<ParticleSystem>> _spawnedFires;
    float _lastDamageTime = 0;
    float _damageTick = 0;
    float _damagePart = 0;
    bool _disabling = false;
};
