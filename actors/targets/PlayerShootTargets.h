#pragma once
// The scene's list of targets the player may select, in order of registration. One per level scene.
#include <vector>

#include "platform/core/Object.h"

class ForPlayerShootTarget;

class PlayerShootTargets : public SceneComponent {
public:
    std::vector<Ref<ForPlayerShootTarget>> Targets;

    void Add(ForPlayerShootTarget* target);
    void Remove(ForPlayerShootTarget* target);
    bool Contains(const ForPlayerShootTarget* target) const;
};
