#pragma once
// A head collider that multiplies gun hits before passing them on to the enemy's receiver.
#include "combat/damage/IDamageable.h"
#include "platform/core/Object.h"

class HeadshotHandler : public SceneComponent, public IDamageable {
public:
    Ref<SceneObject> IDamageable;
    float DamageMultiplier = 2.25f;

    void Awake() override;
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;

private:
    Ref<SceneComponent> _botIdamageable;
};
