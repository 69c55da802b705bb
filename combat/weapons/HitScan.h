#pragma once
// The shot shared by the ray weapons: one ray from the muzzle toward an aim point, one hit on the damageable
// of the hit object or its nearest parent, the shot-through object, the impact, the hit channels and a tracer.
#include <string>

#include "combat/damage/DamageTypes.h"
#include "frame/EventSO.h"
#include "platform/physics/Physics.h"
#include "platform/core/Assets.h"
#include "platform/core/Scene.h"

struct HitScan {
    struct Shot {
        DamageTypes type = DamageTypes::RifleLight;
        float damage = 0;  // before the random factor: Damage × DamageMultiplier
        bool callShotThrough = true;
        EventSO* hitEvent = nullptr;            // raised with the hit collider's shared material
        EventSO* hitWithDamageEvent = nullptr;  // raised with the owner id
        std::string ownerId;
        // Damage fall-off by distance: the curve read at clamp(distance ÷ decayDistance, 0, 1), or at 0 when
        // decayDistance is 0. No curve: full damage at any distance.
        const Curve* decay = nullptr;
        float decayDistance = 0;
        float Falloff(float distance) const;
    };
    // Fires along muzzle→aimPoint. Returns whether anything was hit; `end` is the hit point, else missEnd.
    static bool Fire(Vector3 muzzle, Vector3 aimPoint, Vector3 missEnd, const Shot& shot, RaycastHit& hit, Vector3& end);
    // The weapon's damage factor, uniform in [0.85, 1] per hit.
    static float DamageFactor() { return Random::Range(0.85f, 1.0f); }
    // Creates a tracer at the muzzle and starts it toward end. Nothing when the template is empty.
    static void Tracer(const ObjectTemplate& tracer, Vector3 muzzle, Vector3 end);
};
