#pragma once
// The weapon upgrade lesson, driven by its own overlay buttons: one over the equipment tab opens the rifles
// page of the store (OpenWarehouse), one over the gun's upgrade control opens the upgrade screen
// (OnUpgrade), one over the first parameter row selects it (ParamSelect), one over the money price pays
// the step (OnBuy), topping the purse up to the price so the first upgrade always succeeds.
#include <string>

#include "levels/tutorials/TutorialObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

class MainMenuController;
class PageRiflesStoreScreen;
class RifleItemView;
class RifleUpgradeScreen;
class WeaponParamUpgradeView;

class UpgradeWeaponTutorial : public SceneComponent {
public:
    Ref<TutorialObject> Tutorial;
    Ref<MainMenuController> MainMenu;
    Ref<PageRiflesStoreScreen> RiflesScreen;
    Ref<RifleUpgradeScreen> UpgradeScreen;
    std::string TargetWeapon = "Weapon_MP5";
    // The overlays, in the order they show; each covers its control while it shows.
    Ref<Button> StartButton;            // over EquipButtonOrigin: OpenWarehouse
    Ref<RectTransform> EquipButtonOrigin;
    Ref<Button> UpgradeButton;          // over the cell's upgrade control: OnUpgrade
    Ref<RectTransform> ParamButton;     // over the first parameter row: ParamSelect
    Ref<Button> BuyButton;              // over the upgrade screen's money price: OnBuy

    void OpenWarehouse();
    void OnUpgrade();
    void ParamSelect();
    void OnBuy();

    RifleItemView* SelectedItemView() const { return _selectedItemView.Get(); }
    // The control the shown overlay covers.
    RectTransform* Covered() const { return _covered.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine FindCellIE();
    Routine FindParamIE();
    void ShowOnly(SceneObject* overlay);
    void Fail(const std::string& reason);
    Ref<RifleItemView> _selectedItemView;
    Ref<WeaponParamUpgradeView> _paramView;
    Ref<RectTransform> _covered;  // the control the shown overlay follows
};
