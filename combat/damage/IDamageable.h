#pragma once
// What every hit is handed to. The victim decides what the hit does; attackers only find it.
#include "combat/damage/DamageData.h"
#include "platform/core/Object.h"

class IDamageable {
public:
    virtual ~IDamageable() = default;
    // The object that counts as damaged (a blast through walls hits each at most once per call).
    virtual SceneObject* GetDamagedObject() const = 0;
    virtual void OnDamage(DamageData damage) = 0;

    // The damageable on the hit object itself, else on its nearest parent that has one.
    static IDamageable* Find(const Transform* hit) {
        for (const Transform* t = hit; t; t = t->parent())
            if (auto* d = t->gameObject()->GetComponent<IDamageable>()) return d;
        return nullptr;
    }
};
