#pragma once
#include "platform/Object.h"

class Boss_1_CombatController : public SceneComponent {};
