/*
 * Names a distinct data asset type that adds nothing to WeaponDataSO.
 */
#pragma once
#include "combat/weapons/WeaponDataSO.h"

class RifleWeaponDataSO : public WeaponDataSO {};
