/*
 * Adds a distinct type, with no members, that references can ask for.
 */
#pragma once
#include "combat/WeaponDataSO.h"

class RifleWeaponDataSO : public WeaponDataSO {};
