#pragma once
// Kept for the scene: ties parameter data to a character; applies nothing.
#include "actors/player/PlayerParametersSO.h"
#include "platform/core/Object.h"

class Humanoid;

class PlayerParametersConfigurator : public SceneComponent {
public:
    AssetRef<PlayerParametersSO> Data;
    Ref<Humanoid> Target;
};
