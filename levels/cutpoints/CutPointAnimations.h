#pragma once
// What the cut points and scripted scenes ask of the animators: the states they cross-fade to and the
// events they wait on in each state's clip. The content test holds the controllers to it.
#include <string>
#include <vector>

struct CutPointAnimation {
    std::string Controller;  // under content/animators
    std::string State;
    int Layer = -1;
    std::vector<std::string> Events;  // carried by this state's clip
    float EventsBefore = 0;           // > 0: each event comes within this many seconds of the state's start
};

inline const std::vector<CutPointAnimation>& CutPointAnimations() {
    static const std::vector<CutPointAnimation> table = {
        {"Humanoid", "KickCut", 0, {"Action"}, 1.0f},  // an "Action" after the kick's second is not heard
        {"Humanoid", "Idle", 0, {}},
        {"Humanoid", "KillByHand", -1, {}},
        {"Humanoid", "DeadFromHand", -1, {"KillEnd"}},
        {"Humanoid", "OpenCaseWait", -1, {}},
        {"Humanoid", "OpenCase", -1, {"TakeKnife", "StartOpen", "End"}},
        {"Humanoid", "DropWeapon", -1, {"Drop"}},
        {"Humanoid", "TakeWeaponFromCase", -1, {"Take", "End"}},
        {"Humanoid", "PickupFloor", -1, {"Drop", "Take", "End"}},
        {"Humanoid", "C4Cut", 0, {"Take", "Place", "End"}},
        {"Humanoid", "TakeDogCut", -1, {}},
        {"Case", "Open", -1, {}},
        {"Dog", "SnifSnif", -1, {}},
    };
    return table;
}
