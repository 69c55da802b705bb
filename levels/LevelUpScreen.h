#pragma once
// The level-up popup: the new level and the one reward of a level-up. Its OK button hides the popup's
// view, which the win screen waits for.
#include "frame/ui/UIScreenView.h"
#include "levels/LevelRewards.h"
#include "platform/core/Assets.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

class LevelUpScreen : public SceneComponent {
public:
    Ref<Text> LevelView;
    Ref<SceneObject> RewardsLabel;
    Ref<Button> ButtonOk;
    LevelRewards::RewardData Reward;
    Ref<RectTransform> RewardsRoot;
    // Builds an object carrying a RewardItemView.
    ObjectTemplate RewardItemTemplate;
    float ShowRewardDelay = 1;
    Ref<AudioClip> ShowItemAudio;

    void Show(int oldLevel, int newLevel);
    void Show() { Show(0, 1); }

    int OldLevel() const { return _oldLevel; }
    int NewLevel() const { return _newLevel; }

private:
    Routine ShowRewardIE();

    int _oldLevel = 0;
    int _newLevel = 0;
};
