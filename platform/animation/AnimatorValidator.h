#pragma once
// Checks a controller against what game code relies on: layers, states, parameters and events.
#include <string>
#include <vector>

#include "platform/animation/Animation.h"

struct AnimatorContract {
    struct Layer {
        std::string name;
        int index = -1;  // -1: anywhere
    };
    struct State {
        std::string name;  // a full path, or a bare name resolved as Play resolves it
        int layer = -1;    // -1: on any layer
    };
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type;
    };
    std::vector<Layer> layers;
    std::vector<State> states;
    std::vector<Parameter> parameters;
    std::vector<std::string> events;  // function names that some clip must carry
    int minimumLayerCount = 0;
};

class AnimatorValidator {
public:
    // One line per gap; empty when the controller meets the contract. Problems found while reading the
    // controller (broken transitions, unknown clips) are reported too.
    static std::vector<std::string> Check(const AnimatorController& controller, const AnimatorContract& contract);
};
