#pragma once
// A marker for objects that carry a weapon animation set; it holds nothing.
#include "platform/core/Object.h"

class HumanoidWeaponAnimSetSO : public SceneComponent {};
