#pragma once
// The scene's list of targets the player may select, in order of registration. One per level scene.
#include <vector>

#include "platform/core/Object.h"

class ForPlayerShootTarget;

class PlayerShootTargets : public SceneComponent {
public:
    std::vector<Ref<ForPlayerShootTarget>> Targets;

    PlayerShootTargets();
    ~PlayerShootTargets() override;
    // The loaded scenes' list (switched off or not), the first in hierarchy order. Every target asks as it
    // is enabled, so the lists keep a registry instead of a search of the whole scene; only when several are
    // alive (two scenes loaded side by side) does it walk the hierarchy to find the first.
    static PlayerShootTargets* Find();

    void Add(ForPlayerShootTarget* target);
    void Remove(ForPlayerShootTarget* target);
    bool Contains(const ForPlayerShootTarget* target) const;
};
