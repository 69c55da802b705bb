#pragma once
// The frame singletons every scene carries because they do not survive scene loads: the player-data root
// with its stats, currencies, equipment record and catalogue loader, the owned-keys registry, the start-up
// settings (GameConfig), the shared audio sources (GlobalAudio) and the achievement system.
#include "platform/core/Object.h"

// Places them as one object "UserData" (in the scene being built, or the active scene). Their creation
// hooks run when the scene's creation batch ends, or before this returns outside a scene build.
SceneObject* PlaceFrameSingletons(Transform* parent = nullptr);
