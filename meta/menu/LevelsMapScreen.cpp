/*
 * Keeps a chain of locations in step with mission progress. On enable, UpdateStates walks the
 * chain and opens each later location by the completion of the one before it, then
 * SelectLastOpenedLocation shows the place to continue. The first completion is recorded in the
 * location's data and announced by LocationCompleteEvent, whose arguments match
 * LocationCompletePopup::Show. That popup applies the rewards at once and then reveals them in a
 * timed routine.
 */
#include "meta/menu/LevelsMapScreen.h"

#include "frame/GameConfig.h"
#include "meta/achievements/AchievementsSystem.h"
#include "meta/menu/LevelMapPoint.h"
#include "meta/menu/LocationScreen.h"
#include "meta/rewards/RewardDataApplyer.h"
#include "platform/store/Preferences.h"

namespace LevelsMenu {
void LocationToggle::SetIsLocked(bool value) {
    _isLocked = value;
    if (auto* b = GetComponent<Button>()) b->interactable = !value;
    UpdateView();
}

void LocationToggle::UpdateView() {
    // Only the locked text is written here. Unlocking does not bring a percent back, so the caller
    // has to set it.
    if (_isLocked)
        if (Text* t = CompleteView.Get()) t->SetText("锁定");
    if (Image* i = CheckmarkView.Get()) i->gameObject()->SetActive(!_isLocked);
    if (Image* i = LockedCheckmarkView.Get()) i->gameObject()->SetActive(_isLocked);
}

void LocationToggle::SetSelected(bool value) {
    // Selection uses the alpha while locking switches the whole object, so neither overwrites the
    // other's state.
    if (Image* i = CheckmarkView.Get()) i->color.a = value ? 1.0f : 0.0f;
}
}  // namespace LevelsMenu

void LevelsMapScreen::Awake() {
    for (size_t i = 0; i < LocationScreens.size(); ++i) {
        if (LocationScreen* l = LocationScreens[i].Get()) l->Init(this);
        // Toggles pair with locations by index. A location without a toggle has already had its
        // Init above and only lacks the click handler.
        if (i >= Toggles.size() || !Toggles[i]) continue;
        // A copy for each pass, so each handler keeps its own location number.
        const int index = static_cast<int>(i);
        if (auto* b = Toggles[i]->GetComponent<Button>()) b->onClick.AddListener(this, [this, index] { OnLocationToggleClick(index); });
    }
}

void LevelsMapScreen::OnEnable() {
    UpdateStates();
    SelectLastOpenedLocation();
}

void LevelsMapScreen::Start() {
    if (PreferenceStore::GetInt(_needSelectDefaultMissionPPKey, 0) != 0) return;
    GameConfig* config = GameConfig::Instance.Get();
    MissionSO* mission = config ? config->DefaultMission.Get() : nullptr;
    if (!LocationScreens.empty() && LocationScreens[0] && mission)
        for (LevelMapPoint* p : LocationScreens[0]->Points())
            if (p->Mission.Get() == mission) {
                p->Select();
                break;
            }
    // Set even when no point matched, so the default mission is tried once and later starts leave
    // the selection alone.
    PreferenceStore::SetInt(_needSelectDefaultMissionPPKey, 1);
    PreferenceStore::Flush();
}

void LevelsMapScreen::UpdateStates() {
    // A location counts as complete only when every one of its levels is: the rounded percent is shown,
    // never paid on (99.5% reads "100%" and still leaves a level to play).
    for (size_t i = 0; i < LocationScreens.size(); ++i) {
        LocationScreen* l = LocationScreens[i].Get();
        if (!l) continue;
        // The order of the walk matters, because SetActive below decides what IsFullyComplete
        // returns on the next pass. If location 0 is unfinished, 1 becomes inactive and so reports
        // incomplete, which in turn closes 2.
        const bool complete = l->IsFullyComplete();
        LocationScreen* next = i + 1 < LocationScreens.size() ? LocationScreens[i + 1].Get() : nullptr;
        if (complete) {
            LocationSO* data = l->Data.Get();
            // The stored flag keeps the achievement and the event to the first completion. It is
            // set before the event, so a listener that leads back here finds the location already
            // recorded.
            if (data && !data->IsComplete()) {
                data->IsComplete(true);
                OnLocationComplete(data, next ? next->Data.Get() : nullptr);
            }
        }
        // The first location is never a next one, so this loop leaves its active flag alone.
        if (next) next->SetActive(complete);
    }
    for (size_t i = 0; i < Toggles.size() && i < LocationScreens.size(); ++i) {
        LevelsMenu::LocationToggle* t = Toggles[i].Get();
        LocationScreen* l = LocationScreens[i].Get();
        if (!t || !l) continue;
        if (LocationSO* data = l->Data.Get())
            if (Text* n = t->NameView.Get()) n->SetText(data->Name);
        // Must come before SetIsLocked, which replaces the percent with the locked text on a
        // closed location.
        if (Text* c = t->CompleteView.Get()) c->SetText(std::to_string(l->GetProgressP()) + "%");
        t->SetIsLocked(!l->Active());
    }
}

// Looks for the first unfinished location and steps back one if it is closed. With 0 and 1
// complete and 2 marked AlwaysLocked, the loop stops at 2 and returns 1. If location 0 itself is
// closed the result is -1, which the caller ignores. When all are complete it returns 0.
int LevelsMapScreen::GetLastOpenedLocationIndex() {
    for (size_t i = 0; i < LocationScreens.size(); ++i) {
        LocationScreen* l = LocationScreens[i].Get();
        if (!l || l->IsFullyComplete()) continue;
        return l->Active() ? static_cast<int>(i) : static_cast<int>(i) - 1;
    }
    return 0;
}

void LevelsMapScreen::SelectLastOpenedLocation() {
    const int index = GetLastOpenedLocationIndex();
    if (index != -1) OnLocationToggleClick(index);
}

void LevelsMapScreen::OnLocationToggleClick(int index) {
    if (index < 0 || index >= static_cast<int>(LocationScreens.size())) return;
    LocationScreen* l = LocationScreens[static_cast<size_t>(index)].Get();
    if (!l) return;
    for (size_t i = 0; i < Toggles.size(); ++i)
        if (Toggles[i]) Toggles[i]->SetSelected(static_cast<int>(i) == index);
    // Recorded even if the screen is already up and Show is skipped below.
    _shown = index;
    // Showing the screen that is already up would run its hiding phase and close the level info.
    if (auto* v = l->ScreenView.Get()) {
        const auto state = v->VisibleState();
        if (state != Vorn::UISystem::VisibleStateType::Showed && state != Vorn::UISystem::VisibleStateType::Showing) v->Show();
    }
}

void LevelsMapScreen::OnLocationComplete(LocationSO* completed, LocationSO* next) {
    // The achievement key is built from the location's name, so renaming a location changes the
    // key.
    if (completed) Achievements::AchievementsSystem::OpenAchievement("COMPLETE_" + completed->Name, true);
    LocationCompleteEvent.Invoke(completed, next);
}

void LocationCompletePopup::Show(LocationSO* completed, LocationSO* next) {
    if (!completed) return;
    // Views left from an earlier location are removed first, or they would mix with the new
    // rewards.
    for (const auto& v : _rewardItemViews)
        if (v) Destroy(v->gameObject());
    _rewardItemViews.clear();
    if (Button* b = ClaimButton.Get()) b->gameObject()->SetActive(false);
    if (Text* t = LocationNameView.Get()) t->SetText(completed->Name);
    if (SceneObject* o = NextLocationView.Get()) o->SetActive(next != nullptr);
    if (next)
        if (Text* t = NextLocationNameView.Get()) t->SetText(next->Name);
    // Rewards are paid before the popup opens. The routine and the claim button only present them,
    // so closing early loses nothing.
    for (const auto& reward : completed->Rewards) RewardDataApplyer::ApplyReward(reward);
    if (auto* p = Popup.Get()) p->Show();
    StartRoutine(ShowRewardsIE(completed));
}

// With the default delays and three rewards, the views appear at about 1, 1.85 and 2.7 seconds and
// the claim button at 3.55, since the last reward is followed by a wait too.
Routine LocationCompletePopup::ShowRewardsIE(Ref<LocationSO> location) {
    co_await Wait::Seconds(StartShowRewardsDelay);
    // The location is checked again because it may have gone away during the wait.
    if (!location) co_return;
    for (const auto& reward : location->Rewards) {
        // A missing template or root skips the view but not the wait, so the claim button still
        // appears.
        if (RewardItemTemplate && RewardItemTemplate->IsValid() && RewardsRoot) {
            SceneObject* o = Instantiate(*RewardItemTemplate, RewardsRoot->transform());
            if (auto* v = o ? o->GetComponent<RewardItemView>() : nullptr) {
                v->SetData(reward);
                _rewardItemViews.emplace_back(v);
            }
        }
        co_await Wait::Seconds(ShowEveryRewardDelay);
    }
    if (Button* b = ClaimButton.Get()) b->gameObject()->SetActive(true);
}

void LocationCompletePopup::Close() {
    if (auto* p = Popup.Get()) p->Hide();
}
