#pragma once
// One location of the levels map: its screen, its map with one point per mission, and its progress.
#include "frame/ui/SelectableObjectsController.h"
#include "frame/ui/UIScreenView.h"
#include "levels/LocationSO.h"

class LevelsMapScreen;
class LevelMapPoint;

class LocationScreen : public SceneComponent {
public:
    AssetRef<LocationSO> Data;
    Ref<LevelsMapScreen> MapScreen;
    Ref<Vorn::UISystem::UIScreenView> ScreenView;
    Ref<SelectableObjectsController> Selector;
    bool AlwaysLocked = false;

    bool Active() const { return !AlwaysLocked && _active; }
    void SetActive(bool value) { _active = value; }
    void Init(LevelsMapScreen* owner);
    void Awake() override;
    // Mean mission progress over the mission points, 0..1; for display.
    float GetProgress();
    int GetProgressP();
    // Every level of every mission on the map is complete (what completion and unlocking go by).
    bool IsFullyComplete();
    void Select(SelectableObject* point) { OnSelect(point); }
    std::vector<LevelMapPoint*> Points();

private:
    void OnSelect(SelectableObject* point);
    void OnDeselect(SelectableObject* point);
    void OnShowing();
    void HideInfo();
    bool _active = true;
};
