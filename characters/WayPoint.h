#pragma once
// One stop of a level's route: its position and forward are the walk target and the final facing.
#include "platform/Object.h"

class Shelter;

class WayPoint : public SceneComponent {
public:
    // The cover spot of this point; set by the shelter itself or created on arrival.
    Ref<Shelter> ChildShelter;
};
