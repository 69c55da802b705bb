#pragma once
// The scripted levels' share of the autoplay: it takes the offers the cut points make (a case, a dog) and
// plays the timing shot, reading the marker's size as a player would and tapping the shot button when the
// marker is full enough.
#include <functional>
#include <string>
#include <vector>

namespace AutoplayScripted {
// Taps a named control under a named root, as the autoplay's finger does; false when it could not now.
using Tap = std::function<bool(const char* root, const char* control, const char* what)>;
// The scripted levels, played like any mission's levels.
std::vector<std::string> LevelScenes();
// One frame's work; true while a scripted scene has the player's attention (the level's controls wait).
bool Step(const Tap& tap);
}  // namespace AutoplayScripted
