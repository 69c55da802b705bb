/*
 * Holds one pair per controller clip, looked up by the source clip's name, and turns the filled
 * pairs into a clip list. ReadFrom must run before Set, which fills existing pairs only.
 */
#include "characters/builder/AnimationClipOverrides.h"

void AnimationClipOverrides::ReadFrom(const AnimatorController& controller) {
    _pairs.clear();
    for (const AnimationClip& clip : controller.clips) _pairs.emplace_back(clip, nullptr);
}

std::shared_ptr<const AnimationClip> AnimationClipOverrides::Get(const std::string& name) const {
    // With duplicate names the first pair answers, here and in Set.
    for (const Pair& p : _pairs)
        if (p.first.name == name) return p.second;
    return nullptr;
}

bool AnimationClipOverrides::Set(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
    for (Pair& p : _pairs)
        if (p.first.name == name) {
            p.second = std::move(clip);
            return true;
        }
    return false;
}

std::vector<AnimationClip> AnimationClipOverrides::Replacements() const {
    std::vector<AnimationClip> out;
    for (const Pair& p : _pairs) {
        if (!p.second) continue;
        // Renaming is done on a copy, so the shared replacement keeps its own name.
        AnimationClip clip = *p.second;
        clip.name = p.first.name;
        out.push_back(std::move(clip));
    }
    return out;
}
