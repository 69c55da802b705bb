#pragma once
// The check of the shipped content at start-up, before the first scene: content that cannot finish a flow
// (a level naming a scene that does not exist, a reference to an asset that does not load, an item whose
// template is not registered, an animator controller with broken transitions) is found here, with its
// file named, instead of as a stalled level. Each problem is logged as one error line; the game refuses to
// start on errors. A missing picture or sound only warns: it is drawn as a plain quad, or stays silent.
#include <string>
#include <vector>

namespace ContentCheck {

struct Result {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool Ok() const { return errors.empty(); }
};

// Loads every data asset and every animator controller and checks what they name. Logs each line.
Result Run();

}  // namespace ContentCheck
