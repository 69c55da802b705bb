#pragma once
// The map side of the play tab: the locations in play order, a toggle per location, and the first
// completion of each location (its achievement and its rewards popup).
#include <string>
#include <vector>

#include "levels/LocationSO.h"
#include "meta/rewards/RewardItemView.h"
#include "frame/ui/UIScreenStandalonePopup.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class LevelInfoScreen;
class LocationScreen;

namespace LevelsMenu {
// One location's toggle: its name, its percent or "锁定", and a check mark.
class LocationToggle : public SceneComponent {
public:
    Ref<Text> NameView, CompleteView;
    Ref<Image> CheckmarkView, LockedCheckmarkView;
    bool IsLocked() const { return _isLocked; }
    void SetIsLocked(bool value);
    void UpdateView();
    void SetSelected(bool value);

private:
    bool _isLocked = false;
};
}  // namespace LevelsMenu

class LevelsMapScreen : public SceneComponent {
public:
    Ref<LevelInfoScreen> LevelInfo;
    std::vector<Ref<LevelsMenu::LocationToggle>> Toggles;  // one per location, in order
    std::vector<Ref<LocationScreen>> LocationScreens;
    SceneEvent<LocationSO*, LocationSO*> LocationCompleteEvent;
    std::string _needSelectDefaultMissionPPKey = "NeedSelectDefaultMission";

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void UpdateStates();
    void SelectLastOpenedLocation();
    int GetLastOpenedLocationIndex();
    void OnLocationToggleClick(int index);
    void OnLocationComplete(LocationSO* completed, LocationSO* next);
    int ShownLocation() const { return _shown; }

private:
    int _shown = -1;
};

// Pays a location's completion rewards and shows them one by one.
class LocationCompletePopup : public SceneComponent {
public:
    Ref<Text> LocationNameView, NextLocationNameView;
    Ref<SceneObject> NextLocationView;
    Ref<RectTransform> RewardsRoot;
    const ObjectTemplate* RewardItemTemplate = nullptr;
    float StartShowRewardsDelay = 1;
    float ShowEveryRewardDelay = 0.85f;
    Ref<Button> ClaimButton;
    Ref<Vorn::UISystem::UIScreenStandalonePopup> Popup;

    void Show(LocationSO* completed, LocationSO* next);
    void Claim() { Close(); }
    void Close();

private:
    Routine ShowRewardsIE(Ref<LocationSO> location);
    std::vector<Ref<RewardItemView>> _rewardItemViews;
};
