#pragma once
// Health and damage receiver of an enemy without a soldier brain (it is no objective).
#include "actors/enemies/BotVitals.h"
#include "combat/damage/ArmorDataSO.h"
#include "characters/HumanoidBodyPart.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class ForPlayerShootTarget;
class BodyHitSound;

class BotHealth : public SceneComponent, public BotVitals {
public:
    using BotVitals::IsAlive;  // the health, not the object's lifetime
    Ref<ForPlayerShootTarget> PlayerTarget;
    AssetRef<ArmorDataSO> Armor;
    float ArmorValue = 0;
    Ref<BodyHitSound> HitSound;
    SceneEvent<DamageData> DamageEvent;
    SceneEvent<DamageData> DeadEvent;
    SceneEvent<DamageData> AfterDeadDamageEvent;
    SceneEvent<> HeadshotEvent;

    void Awake() override;

    // A head hit by a gun: rifle or shotgun damage on a part tagged Head.
    static bool CanApplyHeadshot(const HumanoidBodyPart* bodyPart, const DamageData& damage);

    void OnDamage(DamageData damage) override;

protected:
    const SceneComponent& Owner() const override { return *this; }
};
