#pragma once
// The layer plan the shots and blasts rely on. Held weapons carry colliders (items have bodies), and trigger
// volumes (pick-up zones, kill zones) stand where bullets fly; both sit on layers the shot mask leaves out,
// so a shot never stops at its own shooter's gun or at a zone it should pass.
#include "platform/core/Object.h"

struct CombatLayers {
    static constexpr int Default = 0;
    static constexpr int IgnoreRay = LayerMask::IgnoreRaycastLayer;  // 2
    static constexpr int PlayerBody = 8;
    static constexpr int EnemyBody = 9;
    static constexpr int Weapons = 10;
    static constexpr int TriggerVolumes = 11;
    // Flying rockets: they leave the launcher inside the shooter's reach, so they pass the player's body,
    // the weapons and the zones.
    static constexpr int Projectiles = 12;

    static constexpr int Bit(int layer) { return 1 << layer; }
    // What hit-scan shots, shot-through rays and test hits test against.
    static constexpr int ShotMask = LayerMask::DefaultRaycastLayers & ~(1 << Weapons) & ~(1 << TriggerVolumes);
    // Layers a grenade arc and a thrown grenade's ground ray pass through.
    static constexpr int ThrowIgnored = (1 << PlayerBody) | (1 << Weapons) | (1 << TriggerVolumes);

    // Names the layers and sets the collision matrix: held weapons never push the bodies that hold them, and
    // trigger volumes react to bodies and props, not to weapons. Safe to call again.
    static void Setup();
};
