#pragma once
// Builders shared by the enemy machine and vehicle templates.
#include "platform/core/Object.h"

class WeaponHelicopterRifle;

// A rifle for a mount without a character, firing along its muzzle and never needing a reload.
WeaponHelicopterRifle* BuildMountedGun(Transform* pivot, const char* name, int damage, float shotDelay, float accuracy);
// Fire and smoke shown at a crash or destruction (inactive until then).
SceneObject* BuildFireEffect(Transform* parent, Vector3 local, float size);
