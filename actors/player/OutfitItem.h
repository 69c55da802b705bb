#pragma once
// Marks a worn outfit object with its catalogue entry.
#include "actors/player/OutfitItemDataSO.h"
#include "platform/core/Object.h"

class OutfitItem : public SceneComponent {
public:
    Ref<OutfitItemDataSO> Data;
};
