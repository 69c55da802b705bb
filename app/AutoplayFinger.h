#pragma once
// What every part of the autoplay shares: reading the UI tree as a player reads the screen, and a tapping
// finger (down on one frame, up on the next where it went down, and a pause before it tries again).
#include <string>
#include <vector>

#include "platform/core/Math.h"

class Transform;

namespace AutoplayUi {
// The scene names of a mission's levels, from its content (as a player reads the map).
std::vector<std::string> LevelScenesOf(const char* missionAsset);
// One line of what a player would see.
void Say(const std::string& line);
bool Shown(Transform* t);
// The first shown object of that name under a shown root of that name (the root itself when the names match).
Transform* Find(const std::string& rootName, const std::string& name);
// The text on the object or, failing that, on the first of its children with one.
std::string TextOf(Transform* t);
std::string TextAt(const std::string& rootName, const std::string& name);
// The leading whole number of a caption; -1 when there is none.
int Number(const std::string& s);
// The centre of a control on the screen; the screen's middle for one without a rectangle.
Vector2 Centre(Transform* control);
// The centre of a control that a tap there would reach now (shown, interactable, nothing over it).
bool TapPoint(Transform* control, Vector2& point);
}  // namespace AutoplayUi

class TapFinger {
public:
    explicit TapFinger(int finger, int retryFrames = 0) : _finger(finger), _retryFrames(retryFrames) {}
    // Once a frame, first: a finger that is down lifts. True when it lifted (this frame's touch is spent).
    bool Step();
    // Down on the control when a tap would reach it and the finger is free; says `say` when it is not empty.
    bool Tap(Transform* control, const std::string& say = {});
    bool TapAt(Vector2 at);
    // Off the glass at once (a new scene).
    void Lift();
    bool Ready() const { return !_down && _framesSinceTap >= _retryFrames; }
    int FramesSinceTap() const { return _framesSinceTap; }

private:
    int _finger;
    int _retryFrames;
    bool _down = false;
    Vector2 _at;
    int _framesSinceTap = 1 << 20;
};
