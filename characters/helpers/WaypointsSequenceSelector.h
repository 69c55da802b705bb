#pragma once
// Steps through a list of way points, wrapping at both ends, and announces the selected one.
#include <vector>

#include "characters/WayPoint.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class WaypointsSequenceSelector : public SceneComponent {
public:
    int SelectedIndex = 0;
    std::vector<Ref<WayPoint>> Points;
    SceneEvent<WayPoint*> SelectEvent;

    void CurrentPoint();
    void NextPoint();
    void PrevPoint();
};
