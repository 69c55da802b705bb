/*
 * Leads the player through a weapon upgrade with four overlay buttons placed over the real menu
 * controls. Each click handler hides the overlays, performs the real action and finds the next
 * control, which goes into _covered before its overlay is shown; Update then keeps the visible
 * overlay on it. The searches after a screen change run as routines one frame later. A search that
 * finds no usable control, or an upgrade that does not go through, ends in Fail, so no overlay is
 * left waiting on a press that cannot work.
 */
#include "levels/tutorials/UpgradeWeaponTutorial.h"

#include "frame/currency/CurrencyManager.h"
#include "levels/tutorials/BasedPointerTutorial.h"
#include "levels/tutorials/MenuPointerTutorials.h"
#include "meta/menu/EquipStoreScreen.h"
#include "meta/menu/MainMenuController.h"
#include "meta/menu/PlayerEquipmentScreen.h"
#include "meta/menu/RifleUpgradeScreen.h"
#include "meta/shop/PageStoreScreen.h"
#include "meta/shop/RifleItemView.h"
#include "meta/shop/ShopDatabase.h"
#include "meta/shop/ShopPurchase.h"
#include "platform/core/Log.h"

using MenuTutorialCells::RectOf;

void UpgradeWeaponTutorial::Awake() {
    if (Button* b = StartButton.Get()) b->onClick.AddListener(this, [this] { OpenWarehouse(); });
    if (Button* b = UpgradeButton.Get()) b->onClick.AddListener(this, [this] { OnUpgrade(); });
    if (Button* b = ParamButton ? ParamButton->GetComponent<Button>() : nullptr) b->onClick.AddListener(this, [this] { ParamSelect(); });
    if (Button* b = BuyButton.Get()) b->onClick.AddListener(this, [this] { OnBuy(); });
}

// Each enabling starts again from the first overlay and forgets the cell and row found by an
// earlier run.
void UpgradeWeaponTutorial::OnEnable() {
    _selectedItemView.Reset();
    _paramView.Reset();
    ShowOnly(StartButton ? StartButton->gameObject() : nullptr);
    _covered = EquipButtonOrigin;
}

void UpgradeWeaponTutorial::OnDisable() {
    ShowOnly(nullptr);
    _covered.Reset();
}

void UpgradeWeaponTutorial::Update() {
    // Repositioned every frame because the covered control can move with scrolling or layout. An
    // empty _covered means no overlay is being followed.
    if (RectTransform* target = _covered.Get())
        for (SceneObject* o : {StartButton ? StartButton->gameObject() : nullptr, UpgradeButton ? UpgradeButton->gameObject() : nullptr,
                               ParamButton ? ParamButton->gameObject() : nullptr, BuyButton ? BuyButton->gameObject() : nullptr})
            if (o && o->activeSelf()) BasedPointerTutorial::Cover(o->GetComponent<RectTransform>(), target);
}

// Compares each overlay with the wanted one, so the others are switched off in the same pass and
// null hides all four.
void UpgradeWeaponTutorial::ShowOnly(SceneObject* overlay) {
    for (SceneObject* o : {StartButton ? StartButton->gameObject() : nullptr, UpgradeButton ? UpgradeButton->gameObject() : nullptr,
                           ParamButton ? ParamButton->gameObject() : nullptr, BuyButton ? BuyButton->gameObject() : nullptr})
        if (o) o->SetActive(o == overlay);
}

// Clears the screen before reporting, since listeners of the step's failure may start something
// else.
void UpgradeWeaponTutorial::Fail(const std::string& reason) {
    ShowOnly(nullptr);
    _covered.Reset();
    if (TutorialObject* t = Tutorial.Get()) t->Fail(reason);
}

void UpgradeWeaponTutorial::OpenWarehouse() {
    ShowOnly(nullptr);
    _covered.Reset();
    MainMenuController* menu = MainMenu.Get();
    PlayerEquipmentScreen* equipment = menu ? menu->EquipmentScreen.Get() : nullptr;
    if (equipment) equipment->ShowTab();
    if (EquipStoreScreen* store = equipment ? equipment->EquipStore.Get() : nullptr) store->ShowRifles();
    // Started even when the menu or store is absent: the search then decides whether the step can
    // go on, so the failure is reported in one place.
    StartRoutine(FindCellIE());
}

Routine UpgradeWeaponTutorial::FindCellIE() {
    // The store page was asked to show only just before; the frame's wait lets its cells appear
    // before they are searched.
    co_await Wait::NextFrame();
    RifleItemView* found = nullptr;
    // The loop does not stop at a match, so if two cells carry the key the last one is used.
    if (PageRiflesStoreScreen* page = RiflesScreen.Get())
        for (const auto& c : page->Cells())
            if (auto* cell = dynamic_cast<RifleItemView*>(c.Get()); cell && cell->ShopItem() && cell->ShopItem()->Key == TargetWeapon)
                found = cell;
    _selectedItemView = found;
    Button* upgrade = found ? found->UpgradeButton.Get() : nullptr;
    // Checks the whole parent chain, since a control under a hidden parent cannot be seen even if
    // it is itself active.
    if (!upgrade || !upgrade->gameObject()->activeInHierarchy()) {
        Log::Info("ItemView not found", gameObject());
        Fail("the rifles page shows no upgrade control for " + TargetWeapon);
        co_return;
    }
    _covered = RectOf(upgrade);
    ShowOnly(UpgradeButton ? UpgradeButton->gameObject() : nullptr);
}

void UpgradeWeaponTutorial::OnUpgrade() {
    ShowOnly(nullptr);
    _covered.Reset();
    RifleItemView* cell = _selectedItemView.Get();
    ShopItemSO* item = nullptr;
    // The cell is checked again because it may have been destroyed while the overlay waited for
    // the press. The lookup also supplies the item that OpenUpgrade needs.
    if (!cell || !cell->ShopItem() || !ShopDatabase::GetFromKey(cell->ShopItem()->Key, item)) {
        Fail(TargetWeapon + " is not in the shop");
        return;
    }
    MainMenuController* menu = MainMenu.Get();
    PlayerEquipmentScreen* equipment = menu ? menu->EquipmentScreen.Get() : nullptr;
    if (EquipStoreScreen* store = equipment ? equipment->EquipStore.Get() : nullptr) store->OpenUpgrade(item);
    StartRoutine(FindParamIE());
}

Routine UpgradeWeaponTutorial::FindParamIE() {
    co_await Wait::NextFrame();
    RifleUpgradeScreen* screen = UpgradeScreen.Get();
    SelectableObjectsController* selector = screen ? screen->ParamsSelector.Get() : nullptr;
    WeaponParamUpgradeView* first = nullptr;
    // The row is matched through the selector's first object, not taken as the first of Rows(), so
    // the order of the rows does not matter.
    if (selector && !selector->Objects.empty())
        for (const auto& row : screen->Rows())
            if (row && row->SelectableItem.Get() == selector->Objects.front().Get()) first = row.Get();
    _paramView = first;
    if (!first || !first->gameObject()->activeInHierarchy()) {
        Fail("the upgrade screen shows no parameter");
        co_return;
    }
    _covered = first->GetComponent<RectTransform>();
    ShowOnly(ParamButton ? ParamButton->gameObject() : nullptr);
}

void UpgradeWeaponTutorial::ParamSelect() {
    ShowOnly(nullptr);
    _covered.Reset();
    if (WeaponParamUpgradeView* row = _paramView.Get())
        if (SelectableObject* s = row->SelectableItem.Get()) s->Select();
    RifleUpgradeScreen* screen = UpgradeScreen.Get();
    // Looked up after the selection, so the check sees the pay button in the state the selected
    // parameter leaves it in.
    Button* pay = screen ? screen->BuyButtonMoney.Get() : nullptr;
    if (!pay || !pay->gameObject()->activeInHierarchy()) {
        Fail("the selected parameter cannot be upgraded");
        return;
    }
    _covered = RectOf(pay);
    ShowOnly(BuyButton ? BuyButton->gameObject() : nullptr);
}

void UpgradeWeaponTutorial::OnBuy() {
    ShowOnly(nullptr);
    _covered.Reset();
    RifleUpgradeScreen* screen = UpgradeScreen.Get();
    UpgradeableParameter* p = screen ? screen->GetSelectedUpgradeData() : nullptr;
    if (!screen || !p) {
        Fail("no parameter is selected");
        return;
    }
    // Taken before paying: the index is compared afterwards to tell whether the upgrade happened.
    const int before = p->Index;
    if (CurrencyManager* c = ShopPurchase::Currency()) {
        const int price = p->GetNextUpgrade().Price;
        const int have = c->GetCount(CurrencyTypes::Money);
        // Adds just the shortfall: with a price of 300 and 120 in the purse, 180 is added; a purse
        // of 300 or more is left alone.
        if (have < price) c->Add(CurrencyTypes::Money, price - have);
    }
    screen->TryMoneyUpgrade();
    // An unchanged index means nothing was bought, so the step fails and can be shown again
    // instead of being stored as done.
    if (p->Index == before) {
        Fail("the upgrade was not paid");
        return;
    }
    if (TutorialObject* t = Tutorial.Get()) t->Complete();
}
