/*
 * Swaps one clip by giving the animator a new override controller on each key press. Start settles
 * the base controller, without which Update does nothing.
 */
#include "actors/player/PlayerAnimatorTest.h"

#include "platform/core/Log.h"
#include "platform/ui/Input.h"

void PlayerAnimatorTest::Start() {
    if (!GetAnimator) return;
    if (!_animatorController) _animatorController = GetAnimator->runtimeAnimatorController();
    if (_animatorController) GetAnimator->SetController(AnimatorOverrideController::Create(_animatorController, {}));
}

void PlayerAnimatorTest::Update() {
    if (!Input::GetKeyDown(KeyCode::H) || !GetAnimator || !_animatorController) return;
    // The first press goes from 0 to 1 and so picks Reload2.
    SelectedIndex = SelectedIndex == 0 ? 1 : 0;
    const std::shared_ptr<const AnimationClip>& chosen = SelectedIndex == 0 ? Reload1 : Reload2;
    std::vector<AnimationClip> overrides;
    if (chosen) {
        AnimationClip clip = *chosen;
        // The shared clip is const, so a copy takes the name of the clip it replaces.
        clip.name = ClipName;
        overrides.push_back(std::move(clip));
    }
    // Built from the base controller each time, so overrides do not pile up; without a chosen clip
    // the list is empty, as in Start.
    GetAnimator->SetController(AnimatorOverrideController::Create(_animatorController, overrides));
    for (const AnimationClip& clip : _animatorController->clips)
        if (clip.name == ClipName) Log::Info("Changed", gameObject());
}
