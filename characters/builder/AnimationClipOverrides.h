#pragma once
// The clips of a controller paired with their replacements, by the source clip's name.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/Animation.h"

class AnimationClipOverrides {
public:
    using Pair = std::pair<AnimationClip, std::shared_ptr<const AnimationClip>>;

    explicit AnimationClipOverrides(size_t capacity) { _pairs.reserve(capacity); }
    // One pair per clip of the controller, none replaced.
    void ReadFrom(const AnimatorController& controller);

    // The replacement of the clip of that name; null when none is set or no clip has the name.
    std::shared_ptr<const AnimationClip> Get(const std::string& name) const;
    // Replaces the replacement of that clip (null restores the source); a name the controller lacks is
    // ignored. False then.
    bool Set(const std::string& name, std::shared_ptr<const AnimationClip> clip);
    // The replacements, renamed after their source clips, as an override controller takes them.
    std::vector<AnimationClip> Replacements() const;
    const std::vector<Pair>& pairs() const { return _pairs; }

private:
    std::vector<Pair> _pairs;
};
