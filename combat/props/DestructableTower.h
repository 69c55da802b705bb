#pragma once
// A tower that falls only to a big blast, after a delay.
#include "combat/props/DestructableObject.h"
#include "platform/core/Routine.h"

class DestructableTower : public DestructableObject {
public:
    float MaxDepenetration = 5;
    float Delay = 2;

    void Awake() override;
    void OnDamage(DamageData damage) override;

private:
    Routine CollapseIE(DamageData damage);
};
