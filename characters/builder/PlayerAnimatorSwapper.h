#pragma once
// Tries animation sets on a running character: the P key puts the next set's cover and rifle clips in
// place of the controller's, keeping the states and their times.
#include <memory>
#include <vector>

#include "characters/builder/AnimationClipOverrides.h"
#include "characters/builder/WeaponAnimations.h"
#include "platform/animation/Animation.h"
#include "platform/core/Object.h"

class PlayerAnimatorSwapper : public SceneComponent {
public:
    std::vector<WeaponAnimations> weapons;

    void Start() override;
    void Update() override;
    int index() const { return _index; }
    const AnimationClipOverrides& overrides() const { return _overrides; }
    // The set at index, applied now (the P key does this with the next one).
    void Apply(int setIndex);

private:
    Ref<Animator> _animator;
    std::shared_ptr<const AnimatorController> _base;
    int _index = 0;
    AnimationClipOverrides _overrides{0};
};
