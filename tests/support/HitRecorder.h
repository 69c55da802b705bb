#pragma once
// A damageable stand-in that records every hit it takes (a target, a player stand-in, a bystander).
#include <vector>

#include "combat/damage/DamageData.h"
#include "combat/damage/IDamageable.h"
#include "platform/core/Scene.h"

class HitRecorder : public SceneComponent, public IDamageable {
public:
    std::vector<DamageData> hits;
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData d) override { hits.push_back(d); }
};
