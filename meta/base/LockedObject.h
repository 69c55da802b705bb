#pragma once
// A marker for the scene: an object of the base that is still locked.
#include "platform/core/Object.h"

class LockedObject : public SceneComponent {};
