/*
 * Shows a gun's upgradeable parameters as selectable rows and sells the next step of the selected
 * one. Showing an item leads through OnShowing to SetItem, which clears the selection, loads the
 * data, builds the rows and refreshes the views. From then on a row selection or a purchase ends
 * in UpdateView, which redraws rows, prices and power from the weapon data. The selection is held
 * as an index into the selector's Objects, so that list and _rows must be rebuilt together.
 */
#include "meta/menu/RifleUpgradeScreen.h"

#include "combat/weapons/WeaponDataSO.h"
#include "frame/ui/UIScreenView.h"
#include "meta/shop/ShopPurchase.h"

namespace {
// Null for no item as well as for an item without weapon data, so callers need one check.
WeaponDataSO* DataOf(RifleShopItemSO* item) { return item ? item->WeaponData.Get() : nullptr; }
// The rows in the order they are shown; the magazine row reads "弹药".
const std::pair<const char*, const char*> kRows[] = {{"伤害", "伤害"}, {"射速", "射速"}, {"准度", "准度"}, {"量", "弹药"}};
}  // namespace

void RifleUpgradeScreen::Awake() {
    if (SelectableObjectsController* s = ParamsSelector.Get())
        s->SelectEvent.AddListener(this, [this](SelectableObject* m) { OnParamSelect(m); });
    if (Button* b = BuyButtonMoney.Get()) b->onClick.AddListener(this, [this] { TryMoneyUpgrade(); });
    if (Button* b = BuyButtonGold.Get()) b->onClick.AddListener(this, [this] { TryGoldUpgrade(); });
}

void RifleUpgradeScreen::Show(RifleShopItemSO* item) {
    if (!DataOf(item)) return;
    if (auto* v = GetComponent<Vorn::UISystem::UIScreenView>()) v->Show();
    OnShowing(item);
}

void RifleUpgradeScreen::ShowImmediate(RifleShopItemSO* item) {
    if (!item) return;
    if (auto* v = GetComponent<Vorn::UISystem::UIScreenView>()) v->ShowImmediate(false);
    OnShowing(item);
}

void RifleUpgradeScreen::OnShowing(RifleShopItemSO* item) {
    // The buying controls stay hidden until a row is selected; UpdateBuyingControlls turns them on
    // again.
    if (SceneObject* o = UpgradeControlls.Get()) o->SetActive(false);
    SetItem(item);
}

void RifleUpgradeScreen::Hide() {
    if (auto* v = GetComponent<Vorn::UISystem::UIScreenView>())
        if (v->VisibleState() == Vorn::UISystem::VisibleStateType::Showed ||
            v->VisibleState() == Vorn::UISystem::VisibleStateType::Showing)
            v->Hide(true);
    // Raised even when the view was already hidden or there is none, so a listener must cope with
    // repeated calls.
    HideEvent.Invoke();
}

void RifleUpgradeScreen::SetItem(RifleShopItemSO* item) {
    // The selection is cleared while the old rows still exist, before BuildScreen destroys them.
    if (SelectableObjectsController* s = ParamsSelector.Get()) s->DeselectsAll();
    SelectedParamIndex = -1;
    TargetItem = item;
    if (item) {
        // Loaded first, because BuildScreen and UpdateView read the parameters from this data.
        if (WeaponDataSO* data = DataOf(item)) data->Load();
        if (Text* t = ItemNameView.Get()) t->SetText(item->Name);
        if (Image* i = IconView.Get()) {
            i->sprite = item->Icon.Get();
            i->preserveAspect = true;
        }
    }
    BuildScreen();
    UpdateView();
}

void RifleUpgradeScreen::BuildScreen() {
    for (const auto& row : _rows)
        if (row) Destroy(row->gameObject());
    _rows.clear();
    // Emptied with the rows; otherwise the selector would keep members of destroyed rows and new
    // indices would start after them.
    if (SelectableObjectsController* s = ParamsSelector.Get()) s->Objects.clear();
    WeaponDataSO* data = DataOf(TargetItem.Get());
    RectTransform* root = ParamsViewsRoot.Get();
    if (!data || !root || !ParamViewItem || !ParamViewItem->IsValid()) return;
    for (const auto& [key, shown] : kRows) {
        // The first string of the pair finds the parameter, the second is only the label. A weapon
        // without the parameter simply gets no row.
        UpgradeableParameter* p = data->GetParameter(key);
        if (!p) continue;
        SceneObject* o = Instantiate(*ParamViewItem, root->transform());
        auto* row = o ? o->GetComponent<WeaponParamUpgradeView>() : nullptr;
        if (!row) continue;
        o->name = std::string("Param_") + key;
        // The offset counts the rows built so far, not the entries of kRows, so a skipped
        // parameter leaves no gap. With rows 40 high they sit at 0, -50 and -100.
        if (auto* rect = o->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({0, -static_cast<float>(_rows.size()) * (rect->sizeDelta().y + 10)});
        o->SetActive(true);
        row->SetData(shown, p);
        if (SelectableObjectsController* s = ParamsSelector.Get())
            if (row->SelectableItem) s->RegItem(row->SelectableItem.Get());
        _rows.emplace_back(row);
    }
}

void RifleUpgradeScreen::OnParamSelect(SelectableObject* member) {
    SelectableObjectsController* s = ParamsSelector.Get();
    SelectedParamIndex = s ? s->IndexOf(member) : -1;
    UpdateView();
}

void RifleUpgradeScreen::UpdateView() {
    for (const auto& row : _rows)
        if (row) row->UpdateView();
    UpdateBuyingControlls();
    UpdatePowerView();
}

// SelectedParamIndex counts the selector's members, not _rows, and a row without a SelectableItem
// isn't registered. If the first of three rows has none, index 0 means the second row. So the
// member is fetched first and then matched to its row. A stale or -1 index gives null.
WeaponParamUpgradeView* RifleUpgradeScreen::SelectedParam() {
    SelectableObjectsController* s = ParamsSelector.Get();
    if (!s || SelectedParamIndex < 0 || SelectedParamIndex >= static_cast<int>(s->Objects.size())) return nullptr;
    SelectableObject* member = s->Objects[static_cast<size_t>(SelectedParamIndex)].Get();
    for (const auto& row : _rows)
        if (row && row->SelectableItem.Get() == member) return row.Get();
    return nullptr;
}

UpgradeableParameter* RifleUpgradeScreen::GetSelectedUpgradeData() {
    WeaponParamUpgradeView* row = SelectedParam();
    WeaponDataSO* data = DataOf(TargetItem.Get());
    return row && data ? data->GetParameter(row->ParameterName()) : nullptr;
}

// No selection counts as fully upgraded, which keeps the buying controls hidden in both cases.
bool RifleUpgradeScreen::IsMaxUpgraded() {
    UpgradeableParameter* p = GetSelectedUpgradeData();
    return !p || !p->CanUpgrade();
}

void RifleUpgradeScreen::UpdateBuyingControlls() {
    UpgradeableParameter* p = GetSelectedUpgradeData();
    Button* money = BuyButtonMoney.Get();
    Button* gold = BuyButtonGold.Get();
    if (!p || IsMaxUpgraded()) {
        if (Text* t = PriceMoneyUpgradeView.Get()) t->SetText("0");
        if (Text* t = PriceGoldUpgradeView.Get()) t->SetText("0");
        if (SceneObject* o = UpgradeControlls.Get()) o->SetActive(false);
        return;
    }
    const UpgradeableParameter::Item next = p->GetNextUpgrade();
    // The money button also stands in for a step with no price at all. Prices 100 and 5 show both
    // buttons, 0 and 5 only the gold one, 0 and 0 only the money one, reading "0".
    const bool showMoney = next.Price > 0 || next.PriceGold <= 0;
    if (money) money->gameObject()->SetActive(showMoney);
    if (Text* t = PriceMoneyUpgradeView.Get()) t->SetText(std::to_string(next.Price));
    if (gold) gold->gameObject()->SetActive(next.PriceGold > 0);
    if (Text* t = PriceGoldUpgradeView.Get()) t->SetText(std::to_string(next.PriceGold));
    if (SceneObject* o = UpgradeControlls.Get()) o->SetActive(true);
}

void RifleUpgradeScreen::UpdatePowerView() {
    WeaponDataSO* data = DataOf(TargetItem.Get());
    if (Text* t = PowerView.Get()) t->SetText(std::to_string(data ? data->GetPower() : 0));
    if (Text* t = PowerMaxView.Get()) t->SetText(PowerMaxPrefix + std::to_string(data ? data->GetMaxPower() : 0));
    // Stays empty, and so clears the old text, unless a row is selected whose next step exists and
    // has positive Power.
    std::string add;
    if (UpgradeableParameter* p = GetSelectedUpgradeData())
        if (p->CanUpgrade() && p->GetNextUpgrade().Power > 0) add = "+" + std::to_string(p->GetNextUpgrade().Power);
    if (Text* t = PowerAddView.Get()) t->SetText(add);
}

void RifleUpgradeScreen::Upgrade(CurrencyTypes currencyType) {
    RifleShopItemSO* item = TargetItem.Get();
    WeaponDataSO* data = DataOf(item);
    if (!item || !data) return;
    UpgradeableParameter* p = GetSelectedUpgradeData();
    if (p && p->CanUpgrade() && (currencyType == CurrencyTypes::Gold || currencyType == CurrencyTypes::Money)) {
        const UpgradeableParameter::Item next = p->GetNextUpgrade();
        PriceItem price{currencyType, currencyType == CurrencyTypes::Gold ? next.PriceGold : next.Price};
        // The new level and its price in one commit.
        PreferenceBatch batch;
        // The level goes into the batch before Pay is called with it, so the batch Pay receives
        // already holds the upgrade.
        batch.SetInt(data->UpgradeKey(*p), p->GetNextIndex());
        // The parameter in memory moves up only after Pay returns true; a refused payment leaves
        // it as it was.
        if (ShopPurchase::Pay(price, batch)) p->Upgrade();
    }
    data->Save();
    item->UpdateData();
    UpdateView();
}

// Goes through the rows' Parameter pointers, so it resets just the parameters that have a row on
// screen. Save must follow the change of Index for the reset to be stored.
void RifleUpgradeScreen::ResetSpecs() {
    RifleShopItemSO* item = TargetItem.Get();
    WeaponDataSO* data = DataOf(item);
    if (!item || !data) return;
    for (const auto& row : _rows)
        if (row && row->Parameter) row->Parameter->Index = 0;
    data->Save();
    item->UpdateData();
    UpdateView();
}
