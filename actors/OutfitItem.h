#pragma once
// Marks a worn outfit object with its catalogue entry.
#include "actors/OutfitItemDataSO.h"
#include "platform/Object.h"

class OutfitItem : public SceneComponent {
public:
    Ref<OutfitItemDataSO> Data;
};
