#pragma once
// Upgrades one gun parameter by parameter: a row per parameter ("伤害", "射速", "准度", "量"), the price of
// the selected row's next step in Money and in Gold, and the power now, after the step and at the top.
#include <string>
#include <vector>

#include "frame/currency/CurrencyTypes.h"
#include "frame/ui/SelectableObjectsController.h"
#include "meta/menu/WeaponParamUpgradeView.h"
#include "meta/shop/RifleShopItemSO.h"
#include "platform/core/Scene.h"

class RifleUpgradeScreen : public SceneComponent {
public:
    Ref<RifleShopItemSO> TargetItem;
    Ref<Text> ItemNameView;
    int SelectedParamIndex = -1;
    const ObjectTemplate* ParamViewItem = nullptr;  // row template
    Ref<RectTransform> ParamsViewsRoot;
    Ref<SelectableObjectsController> ParamsSelector;
    Ref<Text> PowerView, PowerAddView, PowerMaxView;
    std::string PowerMaxPrefix = "max ";
    Ref<SceneObject> UpgradeControlls;
    Ref<Text> PriceMoneyUpgradeView, PriceGoldUpgradeView;
    Ref<Button> BuyButtonMoney, BuyButtonGold;
    Ref<Image> IconView;
    SceneEvent<> SelectedEvent, HideEvent;

    void Awake() override;
    void Show(RifleShopItemSO* item);
    void ShowImmediate(RifleShopItemSO* item);
    void OnShowing(RifleShopItemSO* item);
    void SetItem(RifleShopItemSO* item);
    void Hide();
    void BuildScreen();
    void UpdateView();
    void OnParamSelect(SelectableObject* member);
    void Upgrade(CurrencyTypes currencyType);
    void TryMoneyUpgrade() { Upgrade(CurrencyTypes::Money); }
    void TryGoldUpgrade() { Upgrade(CurrencyTypes::Gold); }
    bool IsMaxUpgraded();
    UpgradeableParameter* GetSelectedUpgradeData();
    void ResetSpecs();
    WeaponParamUpgradeView* SelectedParam();
    void UpdateBuyingControlls();
    void UpdatePowerView();
    const std::vector<Ref<WeaponParamUpgradeView>>& Rows() const { return _rows; }

private:
    std::vector<Ref<WeaponParamUpgradeView>> _rows;
};
