#pragma once
// The black full-screen overlay with its fader and the LoadScreen that drives it: every scene that changes
// scenes carries one. It starts inactive (so it blocks nothing) and switches itself on when a load begins.
#include "frame/LoadScreen.h"
#include "platform/core/Object.h"

LoadScreen* PlaceLoadScreen(Transform* parent = nullptr, float fadeTime = 0.25f);
