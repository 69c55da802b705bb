#pragma once
// A cell showing one reward line.
#include "levels/LevelRewards.h"
#include "meta/rewards/RewardItemSO.h"
#include "platform/ui/Ui.h"

class RewardItemView : public SceneComponent {
public:
    Ref<Text> NameView;    // optional
    Ref<Text> CountView;   // optional
    Ref<Image> IconView;
    Ref<Image> Background;  // optional

    void SetData(const LevelRewards::RewardData& rewardData);
};
