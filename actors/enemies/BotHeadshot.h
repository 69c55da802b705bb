#pragma once
// A head collider that passes hits on to the enemy's receiver and, by chance, kills at once.
#include "combat/damage/IDamageable.h"
#include "levels/ICondition.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class BotHeadshot : public SceneComponent, public IDamageable, public ICondition {
public:
    Ref<SceneObject> BotIdamageable;
    float Probability = 0;  // percent
    bool isKilled = false;
    SceneEvent<DamageData> KillEvent;

    void Awake() override;

    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    bool IsComplete() const override { return isKilled; }
    // Done once this head has killed; nothing before.
    float GetProgress() const override { return isKilled ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    IDamageable* Receiver() const;
    Ref<SceneComponent> _botIdamageable;
};
