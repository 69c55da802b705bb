/*
 * Rebuilds the tab from the system's list: old rows are destroyed, then each listed achievement
 * gets a row built from the template and handed over by SetData. From there the rows refresh
 * themselves, so the screen listens to no events.
 */
#include "meta/achievements/AchievementsScreen.h"

#include "meta/achievements/AchievementProgressView.h"
#include "meta/achievements/AchievementsSystem.h"
#include "platform/core/Log.h"

namespace Achievements {

void AchievementsScreen::FillAchievementsList() {
    RectTransform* root = AchievementsRoot.Get();
    if (!root) return;
    // Clearing comes first, so a second call does not double the rows, and a missing list or
    // template leaves the tab empty.
    for (AchievementProgressView* row : root->GetComponentsInChildren<AchievementProgressView>(true)) Destroy(row->gameObject());
    AchievementsSystem* system = AchievementsSystem::Instance.Get();
    AchievementsListSO* list = system ? system->AchievementsList.Get() : nullptr;
    if (!list) {
        Log::Warning("Achievements screen: no achievement list to show");
        return;
    }
    if (!AchievementProgressViewTemplate || !AchievementProgressViewTemplate->IsValid()) {
        Log::Error("Achievements screen: no row template");
        return;
    }
    for (const auto& item : list->Items) {
        AchievementDataSO* a = item.Get();
        if (!a) continue;
        SceneObject* o = Instantiate(*AchievementProgressViewTemplate, root->transform());
        if (auto* row = o ? o->GetComponent<AchievementProgressView>() : nullptr) row->SetData(a);
    }
}

}  // namespace Achievements
