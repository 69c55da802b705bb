/*
 * Registers the layer names and switches off collisions between chosen pairs; a pair not listed
 * here keeps the setting it had.
 */
#include "combat/CombatLayers.h"

#include "platform/physics/Physics.h"

void CombatLayers::Setup() {
    LayerMask::SetLayerName(Default, "Default");
    LayerMask::SetLayerName(IgnoreRay, "Ignore Raycast");
    LayerMask::SetLayerName(PlayerBody, "PlayerBody");
    LayerMask::SetLayerName(EnemyBody, "EnemyBody");
    LayerMask::SetLayerName(Weapons, "Weapons");
    LayerMask::SetLayerName(TriggerVolumes, "TriggerVolumes");
    Physics::IgnoreLayerCollision(Weapons, PlayerBody);
    Physics::IgnoreLayerCollision(Weapons, EnemyBody);
    Physics::IgnoreLayerCollision(Weapons, TriggerVolumes);
    // Overlapping zones do not set each other off.
    Physics::IgnoreLayerCollision(TriggerVolumes, TriggerVolumes);
    LayerMask::SetLayerName(Projectiles, "Projectiles");
    // EnemyBody and Default are left out of the Projectiles pairs, so nothing here stops a rocket
    // from hitting a soldier or the scenery.
    Physics::IgnoreLayerCollision(Projectiles, PlayerBody);
    Physics::IgnoreLayerCollision(Projectiles, Weapons);
    Physics::IgnoreLayerCollision(Projectiles, TriggerVolumes);
    Physics::IgnoreLayerCollision(Projectiles, Projectiles);
}
