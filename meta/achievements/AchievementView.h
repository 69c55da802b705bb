#pragma once
// The base row of the achievements tab: holds one achievement and claims its rewards.
#include "meta/achievements/AchievementDataSO.h"
#include "platform/core/Object.h"

namespace Achievements {

class AchievementView : public SceneComponent {
public:
    void SetData(AchievementDataSO* achievement);
    AchievementDataSO* Achievement() const { return _achievement.Get(); }

    virtual void OnDeleteData() {}
    virtual void OnSetData() {}
    virtual void UpdateView() {}
    // Claims the rewards when they can be claimed; bound to the row's claim button.
    virtual void GetReawrds();

protected:
    Ref<AchievementDataSO> _achievement;
};

}  // namespace Achievements
