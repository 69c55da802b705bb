#pragma once
// A marker for the scene: where an inhabitant plays the guitar.
#include "platform/core/Object.h"

class GuitarPoint : public SceneComponent {};
