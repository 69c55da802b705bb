#pragma once
// The achievements tab: a row for every achievement of the system's list, in its order.
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

namespace Achievements {

class AchievementsScreen : public SceneComponent {
public:
    // Builds an object carrying an AchievementProgressView.
    const ObjectTemplate* AchievementProgressViewTemplate = nullptr;
    Ref<RectTransform> AchievementsRoot;

    void Start() override { FillAchievementsList(); }
    void FillAchievementsList();
};

}  // namespace Achievements
