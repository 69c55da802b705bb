#pragma once
// The panel of a tapped mission point: the recommended weapon power of the mission's current level
// against the power of the weapon in the main slot, and the play button.
#include "platform/ui/Ui.h"

class LevelMapPoint;
class PlayScreen;

class LevelInfoScreen : public SceneComponent {
public:
    Ref<SceneObject> RedArrows, GreenArrows;
    Color RedColor = Color(0.9f, 0.25f, 0.2f, 1), GreenColor = Color(0.3f, 0.85f, 0.3f, 1);
    Ref<Text> CurrentPowerView, RecommendedPowerView;
    Ref<Image> WeaponIconView;
    Ref<Text> WeaponNameView, WeaponPowerView;
    Ref<Text> LevelNameView;
    Ref<SceneObject> Normal, Locked;
    Ref<::PlayScreen> PlayScreen;
    Ref<Button> PlayButton, UpgradeButton;
    SceneEvent<> UpgradeClickEvent, ShowEvent, HideEvent;

    void Awake() override;
    void OnDestroy() override;
    void Show(LevelMapPoint* levelMapPoint);
    void Hide();
    void UpdateView();
    void Play();
    void ToUpgrade();
    bool IsWeaponPowerLow() const { return _isWeaponPowerLow; }
    LevelMapPoint* Point() const { return _levelMapPoint.Get(); }

private:
    void StopListening();
    Ref<LevelMapPoint> _levelMapPoint;
    bool _isWeaponPowerLow = false;
    ListenerToken _equipToken = 0;
};
