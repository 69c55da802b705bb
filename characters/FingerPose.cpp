/*
 * Formats numbered bone names and finds a bone by exact name, searching depth first.
 */
#include "characters/FingerPose.h"

#include <fmt/format.h>

std::string FingerPose::fmt_name(const char* format, int i) { return fmt::format(fmt::runtime(format), i); }

// The root's own name is not tested, only those below it.
Transform* FingerPose::FindDescendant(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (Transform* child : root->children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* t = FindDescendant(child, name)) return t;
    }
    return nullptr;
}
