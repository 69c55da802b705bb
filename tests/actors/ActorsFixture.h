#pragma once
#include <vector>

#include "combat/damage/IDamageable.h"
#include "support/EngineFixture.h"

class ActorsTest : public EngineTest {};

// Records every hit it takes (a player stand-in, a bystander).
class Victim : public SceneComponent, public IDamageable {
public:
    std::vector<DamageData> hits;
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData d) override { hits.push_back(d); }
};
