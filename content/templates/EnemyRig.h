#pragma once
// The enemy soldier's body, shared by every brain that drives a humanoid enemy (soldier, patrol, boss): the
// rig with its rifle child, an aim point that follows the player's, a shoot target, a head that forwards
// hits and a ragdoll. `brain` adds the brain (the rig's health) to the root.
#include <functional>

#include "platform/core/Object.h"
#include "platform/render/Rendering.h"

class Humanoid;
class ForPlayerShootTarget;
class RagdollDeath;

struct EnemyRig {
    SceneObject* root = nullptr;
    Humanoid* hub = nullptr;
    ForPlayerShootTarget* self = nullptr;
    RagdollDeath* ragdoll = nullptr;
};

EnemyRig BuildEnemyRig(Transform* parent, const char* name, Color team, const std::function<SceneComponent*(SceneObject*)>& brain);
