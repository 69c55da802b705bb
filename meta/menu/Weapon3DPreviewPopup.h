#pragma once
// Shows a weapon as a turning model: after a purchase (with the "bought" extras) or as a plain preview.
#include <vector>

#include "frame/ui/Image3DViewport.h"
#include "frame/ui/UIScreenStandalonePopup.h"
#include "platform/ui/Ui.h"

class WeaponDataSO;

class Weapon3DPreviewPopup : public SceneComponent {
public:
    Ref<Text> HeaderText;
    Ref<Vorn::UISystem::UIScreenStandalonePopup> Popup;
    Ref<Transform> ModelRoot;  // where the model is placed (the viewport's content)
    Ref<Text> NameView;
    float AutoRotateSpeed = 0.2f;
    std::vector<Ref<SceneObject>> PurchasedEnable;

    void Show(WeaponDataSO* weaponData);
    void ShowPreview(WeaponDataSO* weaponData);
    void SpawnWeapon(WeaponDataSO* weaponData);
    void Hide();
    void Update() override;

private:
    // With the "bought" extras shown or hidden.
    void Open(WeaponDataSO* weaponData, bool purchased);
    Ref<SceneObject> _model;
};
