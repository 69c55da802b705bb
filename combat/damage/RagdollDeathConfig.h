/*
 * Holds the ragdoll's death drag and its push force per damage type.
 */
#pragma once
#include <vector>

#include "combat/damage/DamageTypes.h"
#include "platform/core/Assets.h"

class RagdollDeathConfig : public DataAsset {
public:
    struct ImpactForceData {
        DamageTypes DamageType = DamageTypes::None;
        float Force = 0;
    };
    float DeadDrag = 5;
    float DeadDragTime = 0.2f;
    float DefaultForce = 100;
    std::vector<ImpactForceData> ImpactForceTable;

    float GetImpactForce(DamageTypes type) const {
        /* The first matching entry wins, so a later duplicate has no effect; a type not in the
           table gets DefaultForce. */
        for (const auto& e : ImpactForceTable)
            if (e.DamageType == type) return e.Force;
        return DefaultForce;
    }
    void Read(const Json& json) override;
};
