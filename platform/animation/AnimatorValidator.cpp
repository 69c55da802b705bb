/*
 * Compares an animator controller with a contract and returns a text line for each mismatch. The
 * checks run in a fixed order, from the controller's own problems through layer count, layers,
 * states and parameters to events. A failed check doesn't stop the later ones, so one call gathers
 * the gaps from all of them.
 */
#include "platform/animation/AnimatorValidator.h"

#include <fmt/format.h>

std::vector<std::string> AnimatorValidator::Check(const AnimatorController& c, const AnimatorContract& contract) {
    std::vector<std::string> gaps;
    for (const std::string& p : c.problems) gaps.push_back("controller: " + p);
    const int layerCount = static_cast<int>(c.layers.size());
    if (layerCount < contract.minimumLayerCount)
        gaps.push_back(fmt::format("has {0} layers, needs at least {1}", layerCount, contract.minimumLayerCount));
    for (const auto& l : contract.layers) {
        int found = -1;
        // The scan has no early exit, so when two layers share a name the later index is the one
        // compared below.
        for (int i = 0; i < layerCount; ++i)
            if (c.layers[i].name == l.name) found = i;
        if (found < 0) gaps.push_back(fmt::format("missing layer '{0}'", l.name));
        else if (l.index >= 0 && found != l.index)
            gaps.push_back(fmt::format("layer '{0}' is at index {1}, expected {2}", l.name, found, l.index));
    }
    for (const auto& s : contract.states) {
        bool found = false;
        // An out-of-range layer gets its own line and skips the search, which would otherwise add
        // a second line for the same state.
        if (s.layer >= layerCount) {
            gaps.push_back(fmt::format("missing state '{0}': no layer {1}", s.name, s.layer));
            continue;
        }
        for (int i = 0; i < layerCount && !found; ++i)
            if (s.layer < 0 || s.layer == i) found = c.ResolveState(i, s.name) >= 0;
        if (!found)
            gaps.push_back(s.layer < 0 ? fmt::format("missing state '{0}'", s.name)
                                       : fmt::format("missing state '{0}' on layer {1}", s.name, s.layer));
    }
    for (const auto& p : contract.parameters) {
        int i = c.FindParameter(Animator::StringToHash(p.name));
        // A negative index means no such parameter, so the type is read only after a hit.
        if (i < 0) gaps.push_back(fmt::format("missing {0} parameter '{1}'", ToString(p.type), p.name));
        else if (c.parameters[i].type != p.type)
            gaps.push_back(fmt::format("parameter '{0}' is {1}, expected {2}", p.name, ToString(c.parameters[i].type),
                                       ToString(p.type)));
    }
    for (const auto& e : contract.events) {
        bool found = false;
        for (const auto& clip : c.clips) found = found || clip.HasEvent(e);
        if (!found) gaps.push_back(fmt::format("no clip fires event '{0}'", e));
    }
    return gaps;
}
