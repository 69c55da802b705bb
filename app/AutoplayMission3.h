#pragma once
// The third mission's share of the autoplay: which scenes are its levels (the autoplay plays them like the
// first mission's).
#include <string>
#include <vector>

namespace AutoplayMission3 {
// The scene names of the third mission's levels, from its content.
std::vector<std::string> LevelScenes();
}  // namespace AutoplayMission3
