/*
 * Tags a hit with its kind, which picks the ragdoll's push.
 */
#pragma once

enum class DamageTypes { None = 0, Explosion = 1, RifleLight = 2, RifleHard = 3, Shotgun = 4, Fire = 5, Gas = 6 };
