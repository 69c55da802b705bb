/*
 * Draws one achievement as a row and keeps it current. OnSetData fills in the texts and states,
 * builds the reward cells and, on an active row, schedules a layout pass. Later UpdateEvents from
 * the system redraw through UpdateView alone, so the cells stay as they were built. A claim goes
 * through the base class, and the UpdateEvent it raises brings the row to its claimed state.
 */
#include "meta/achievements/AchievementProgressView.h"

#include <string>

#include "frame/ui/ProgressView.h"
#include "meta/achievements/AchievementsSystem.h"

namespace Achievements {

void AchievementProgressView::Awake() {
    _rect = GetComponent<RectTransform>();
    AchievementsSystem* system = AchievementsSystem::Instance.Get();
    if (!system) return;
    _updateToken = system->UpdateEvent.AddListener(this, [this](AchievementDataSO* changed) {
        // Achievements sharing a key share a statistic, so a change to one is shown by all of them.
        const AchievementDataSO* own = _achievement.Get();
        if (own && changed && changed->Key == own->Key) UpdateView();
    });
}

void AchievementProgressView::OnDestroy() {
    if (AchievementsSystem* system = AchievementsSystem::Instance.Get()) system->UpdateEvent.RemoveListener(_updateToken);
}

void AchievementProgressView::OnSetData() {
    UpdateView();
    FillRewards();
    if (gameObject()->activeInHierarchy()) StartRoutine(RebuildIE());
}

Routine AchievementProgressView::RebuildIE() {
    // The layout pass runs a frame after FillRewards swapped the cells, not in the middle of the
    // swap.
    co_await Wait::NextFrame();
    if (RectTransform* r = _rect.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(r);
    Canvas::ForceUpdateCanvases();
}

void AchievementProgressView::FillRewards() {
    RectTransform* root = RewardsRoot.Get();
    if (!root) return;
    // Old cells go before the checks below, so a row without an achievement or a template ends up
    // empty instead of showing the previous rewards.
    for (RewardItemView* cell : root->GetComponentsInChildren<RewardItemView>(true)) Destroy(cell->gameObject());
    const AchievementDataSO* a = _achievement.Get();
    if (!a || !RewardItemViewTemplate || !RewardItemViewTemplate->IsValid()) return;
    for (const auto& reward : a->Rewards) {
        SceneObject* o = Instantiate(*RewardItemViewTemplate, root->transform());
        if (auto* cell = o ? o->GetComponent<RewardItemView>() : nullptr) cell->SetData(reward);
    }
}

void AchievementProgressView::UpdateView() {
    const AchievementDataSO* a = _achievement.Get();
    if (!a) return;
    const bool opened = a->IsOpened();
    if (Text* info = InfoView.Get()) info->SetText(a->Description);
    if (Text* value = ValueView.Get()) {
        if (a->IsAchievement()) value->SetText(std::string(opened ? "1" : "0") + "/1");
        else value->SetText(std::to_string(a->Value()) + "/" + std::to_string(a->ValueForOpen));
    }
    if (ProgressView* progress = Progress.Get()) {
        // An explicitly opened achievement has a target of 0 or less, so it must not reach the
        // division. The casts keep the fraction: 3 of 10 gives 0.3, where integer division would
        // give 0.
        if (a->IsAchievement()) progress->SetValue(opened ? 1.0f : 0.0f);
        else progress->SetValue(static_cast<float>(a->Value()) / static_cast<float>(a->ValueForOpen));
    }
    if (Image* bar = DownBar.Get()) bar->color = opened ? OpenedColor : NormalColor;
    // The three objects below show one state at a time: claim waiting, still closed, or already
    // claimed.
    const bool claimable = opened && AchievementsSystem::CanGetRewards(a);
    if (Button* b = RewardButton.Get()) b->gameObject()->SetActive(claimable);
    if (Button* b = RewardOffButton.Get()) b->gameObject()->SetActive(!opened);
    if (SceneObject* taken = RewardTaken.Get()) taken->SetActive(opened && !claimable);
}

void AchievementProgressView::GetReawrds() { AchievementView::GetReawrds(); }

}  // namespace Achievements
