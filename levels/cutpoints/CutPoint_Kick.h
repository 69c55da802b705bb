#pragma once
// The user kicks (a door, a crate): the kick's "Action" event shakes the camera and raises KickEvent, to
// which the scene binds what gives way.
#include "levels/cutpoints/CutPoint.h"

class CutPoint_Kick : public CutPoint {
public:
    SceneEvent<> KickEvent;
    SceneEvent<> EndEvent;

    void OnPlayerEnter() override;
    void OnAnimatorEvent(const std::string& key);

private:
    Routine KickIE();
    bool _listening = false;
};
