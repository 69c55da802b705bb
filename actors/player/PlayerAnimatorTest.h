#pragma once
// Test scenes: the H key switches the high-cover right-side reload between two clips.
#include <memory>

#include "platform/animation/Animation.h"
#include "platform/core/Object.h"

class PlayerAnimatorTest : public SceneComponent {
public:
    static constexpr const char* ClipName = "CoverHi_ReloadR";

    Ref<Animator> GetAnimator;
    std::shared_ptr<const AnimatorController> _animatorController;  // the set the overrides apply to
    int SelectedIndex = 0;
    std::shared_ptr<const AnimationClip> Reload1, Reload2;

    void Start() override;
    void Update() override;
};
