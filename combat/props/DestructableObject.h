#pragma once
// A prop that loses health and swaps its intact view for a broken one.
#include "combat/damage/IDamageable.h"
#include "platform/core/Events.h"

class DestructableObject : public SceneComponent, public IDamageable {
public:
    float Health = 100;
    Ref<SceneObject> NormalView;
    Ref<SceneObject> DestroyView;
    SceneEvent<> DestroyEvent;

    bool IsDestroyed() const { return _isDestroyed; }
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    virtual void OnDestructed(DamageData damage);

protected:
    bool _isDestroyed = false;
};
