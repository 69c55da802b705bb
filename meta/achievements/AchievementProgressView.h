#pragma once
// A row of the achievements tab: the description, the progress as "value/target" and a bar, the reward
// cells and the claim button; it refreshes itself when the system reports a change for its key.
#include <vector>

#include "meta/achievements/AchievementView.h"
#include "meta/rewards/RewardItemView.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

class ProgressView;

namespace Achievements {

class AchievementProgressView : public AchievementView {
public:
    Ref<Text> InfoView;
    Ref<Text> ValueView;
    Ref<Button> RewardButton;
    Ref<Button> RewardOffButton;
    Ref<SceneObject> RewardTaken;
    Ref<Image> DownBar;
    Ref<ProgressView> Progress;
    Ref<RectTransform> RewardsRoot;
    const ObjectTemplate* RewardItemViewTemplate = nullptr;
    Color NormalColor{1, 1, 1, 1};
    Color OpenedColor{0, 1, 0, 1};

    void Awake() override;
    void OnDestroy() override;

    void OnSetData() override;
    void UpdateView() override;
    void GetReawrds() override;

private:
    void FillRewards();
    Routine RebuildIE();
    ListenerToken _updateToken = 0;
    Ref<RectTransform> _rect;
};

}  // namespace Achievements
