#pragma once
// Area damage around a point; each call hurts each victim at most once.
#include <string>

#include "combat/damage/DamageData.h"
#include "platform/physics/Physics.h"

struct SphericalDamageTool {
    // Blast that needs a free line from the centre to each victim.
    static void Explosion(Vector3 position, float radius, float damage, float force, Transform* excludeTransform,
                          const std::string& additionalInfo = {});
    // Blast through walls; a victim whose damaged object was already hit is skipped.
    static void ExplosionWOBlocking(Vector3 position, float radius, float damage, float force,
                                    Transform* excludeTransform);
    // Fire burst: ray fan of step 10.
    static void Burn(Vector3 position, float radius, float damage, Transform* excludeTransform);
    // Typed burst: ray fan of step 5.
    static void Cast(Vector3 position, float radius, float damage, DamageTypes type, Transform* excludeTransform);
    // The line of sight from castPoint to the centre of target's bounds; hit.collider stays empty when the ray
    // met nothing (which passes).
    static bool CastToTarget(Vector3 castPoint, Collider* target, RaycastHit& hit);
};
