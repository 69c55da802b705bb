#pragma once
// The fail screen: pays and lists what was earned before the loss, then offers a replay or, once the menu
// is unlocked, the menu.
#include <vector>

#include "frame/ui/CanvasFader.h"
#include "levels/LevelRewards.h"
#include "platform/core/Assets.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

class FailScreen : public SceneComponent {
public:
    Ref<CanvasFader> RewardsLabel;
    Ref<RectTransform> RewardsRoot;
    ObjectTemplate RewardViewTemplate;
    float ShowRewardDelay = 0.8f;
    Ref<AudioClip> ShowRewardAudio;
    Ref<Button> MenuButton;
    // Carries a CanvasGroup.
    Ref<SceneObject> UIControllsRoot;
    float ShowControllsDelay = 0.75f;

    void OnEnable() override;

    void PlayAgain();
    void ReturnToMenu();

    const std::vector<LevelRewards::RewardData>& Rewards() const { return _rewards; }
    bool RoutineDone() const { return _routineDone; }

private:
    Routine FailIE();
    void SetControlsInteractable(bool value);

    std::vector<LevelRewards::RewardData> _rewards;
    // The first showing pays; a later enable only replays the list.
    bool _paid = false;
    bool _leaving = false;
    bool _routineDone = false;
};
