/*
 * An empty component: it adds no state or behaviour to SceneComponent.
 */
#pragma once
#include "platform/core/Object.h"

class Boss_1_CombatController : public SceneComponent {};
