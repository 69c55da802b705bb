/*
 * Leads the player through the menu by laying a clickable pointer over one control after another.
 * OnEnable aims at the first control; a click runs that control's action and then gives the
 * pointer its next target and listener, so the order of steps lives in nested callbacks.
 * Coroutines fill the gaps where a screen needs frames to appear, and Update looks shop cells up
 * again when they are rebuilt. Outcomes go to the tutorial object or, in the unlock lesson, also
 * to an end event.
 */
#include "levels/tutorials/MenuPointerTutorials.h"

#include "frame/LoadScreen.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/player/UserData.h"
#include "frame/ui/UIScreenView.h"
#include "meta/menu/EquipStoreScreen.h"
#include "meta/menu/LocationScreen.h"
#include "meta/menu/MainMenuController.h"
#include "meta/menu/PlayScreen.h"
#include "meta/menu/PlayerEquipmentScreen.h"
#include "meta/shop/PageStoreScreen.h"
#include "meta/shop/RifleItemView.h"
#include "meta/shop/ShopDatabase.h"
#include "meta/shop/ShopPurchase.h"
#include "platform/core/Log.h"

namespace MenuTutorialCells {
bool Shown(RectTransform* control) { return control && control->gameObject()->activeInHierarchy(); }

RectTransform* RectOf(SceneComponent* component) { return component ? component->GetComponent<RectTransform>() : nullptr; }

// Runs the control's own click listeners as if it had been pressed; a control without a button is
// passed over.
void Press(RectTransform* control) {
    if (Button* b = control ? control->GetComponent<Button>() : nullptr) b->onClick.Invoke();
}

// Searches just the page on display: the first active section whose selected tab is a store page,
// then that page's direct children for the item key. A cell on another tab is not found, so null
// can mean that the page is wrong or not built yet. The quiet flag is for callers that retry each
// frame and would flood the log.
RifleItemView* FindShownStoreCell(MainMenuController* menu, const std::string& key, bool quiet) {
    PlayerEquipmentScreen* equipment = menu ? menu->EquipmentScreen.Get() : nullptr;
    EquipStoreScreen* store = equipment ? equipment->EquipStore.Get() : nullptr;
    PageStoreScreen* page = nullptr;
    if (store)
        for (ShopSectionScreen* section : {store->WeaponSection.Get(), store->EquipSection.Get()}) {
            if (!section || !section->gameObject()->activeInHierarchy()) continue;
            TabMenuView* tabs = section->TabMenu.Get();
            if (!tabs || tabs->SelectedIndex < 0 || tabs->SelectedIndex >= static_cast<int>(tabs->ControlledViews.size())) continue;
            page = dynamic_cast<PageStoreScreen*>(tabs->ControlledViews[static_cast<size_t>(tabs->SelectedIndex)].Get());
            if (page) break;
        }
    if (RectTransform* content = page ? page->ContentRoot.Get() : nullptr)
        for (Transform* child : content->transform()->children())
            if (auto* cell = child->gameObject()->GetComponent<RifleItemView>())
                if (cell->ShopItem() && cell->ShopItem()->Key == key) return cell;
    if (!quiet) Log::Info("ItemView not found", menu ? menu->gameObject() : nullptr);
    return nullptr;
}
}  // namespace MenuTutorialCells

using namespace MenuTutorialCells;

namespace {
PlayerEquipmentData* Equipment() {
    UserData* user = UserData::Instance.Get();
    return user ? user->EquipmentData.Get() : nullptr;
}

void OpenEquipmentTab(MainMenuController* menu) {
    if (PlayerEquipmentScreen* s = menu ? menu->EquipmentScreen.Get() : nullptr) s->ShowTab();
}
}  // namespace

// --- equip body armour

void BuyEquipTutorial::OnEnable() {
    PlayerEquipmentData* e = Equipment();
    if (e && !e->GetOutfit(OutfitTypes::Body).empty()) {
        // Completed once the step has counted as shown (it is enabled while it is being shown).
        StartRoutine(CompleteNextFrameIE());
        return;
    }
    SelectPointer(ButtonPointer.Get());
    SetPointerTarget(EquipButtonOrigin.Get());
    // The inner listener replaces this one when the first click is handled, so the same pointer
    // does a different thing on its second click.
    OnlyListener(ButtonPointer.Get(), this, [this] {
        OpenEquipmentTab(MainMenu.Get());
        SetPointerTarget(SlotOrigin.Get());
        OnlyListener(ButtonPointer.Get(), this, [this] {
            Press(SlotOrigin.Get());
            SelectPointer(nullptr);
            SetPointerTarget(nullptr);
            if (TutorialObject* t = Tutorial.Get()) t->Complete();
        });
    });
}

void BuyEquipTutorial::OnDisable() {
    // Deselecting also removes the click listener, so a stale step cannot be fired later.
    SelectPointer(nullptr);
    SetPointerTarget(nullptr);
}

Routine BuyEquipTutorial::CompleteNextFrameIE() {
    co_await Wait::NextFrame();
    if (TutorialObject* t = Tutorial.Get()) t->Complete();
}

// --- buy and equip a gun, start the next mission

void BuyWeaponTutorial::OnEnable() {
    // The pointer is hidden by deselecting it in this lesson, not by clearing its target.
    HidePointerWithoutTarget = false;
    _selectedItemView.Reset();
    PointAt(ButtonPointer.Get(), EquipButtonOrigin.Get(), 1, [this] {
        OpenEquipmentTab(MainMenu.Get());
        PointAt(ButtonPointer.Get(), SlotOrigin.Get(), 2, [this] {
            Press(SlotOrigin.Get());
            _stage = 3;
            StartRoutine(FindCellIE());
        });
    });
}

void BuyWeaponTutorial::OnDisable() {
    _stage = 0;
    SelectPointer(nullptr);
    SetPointerTarget(nullptr);
}

// A page rebuilds its cells when it becomes the active tab: a cell found a moment ago may be gone.
void BuyWeaponTutorial::Update() {
    // Stages 4 and 6 are the two whose target lies inside a shop cell. When the cell is destroyed
    // its reference turns empty, and the same item's new cell is looked up and aimed at; the click
    // listener sits on the pointer, so it needs no renewal.
    if ((_stage == 4 || _stage == 6) && !_selectedItemView)
        if (RifleItemView* cell = FindShownStoreCell(MainMenu.Get(), TargetWeapon, true)) {
            _selectedItemView = cell;
            if (_stage == 4 && cell->BuyButton) SetPointerTarget(RectOf(cell->BuyButton.Get()));
            if (_stage == 6 && cell->EquipButton) SetPointerTarget(RectOf(cell->EquipButton.Get()));
        }
    BasedPointerTutorial::Update();
}

// Moves the lesson on by one step. The pointer is selected first because SetPointerTarget works on
// the selected pointer, and selecting a new one strips the old one's listener; the new listener
// goes on last and replaces the previous step's.
void BuyWeaponTutorial::PointAt(Button* pointer, RectTransform* target, int stage, std::function<void()> next) {
    _stage = stage;
    SelectPointer(pointer);
    SetPointerTarget(target);
    OnlyListener(pointer, this, std::move(next));
}

Routine BuyWeaponTutorial::FindCellIE() {
    co_await Wait::NextFrame();
    RifleItemView* cell = FindShownStoreCell(MainMenu.Get(), TargetWeapon);
    _selectedItemView = cell;
    if (!cell) {
        SelectPointer(nullptr);
        if (TutorialObject* t = Tutorial.Get()) t->Fail("the store shows no cell for " + TargetWeapon);
        co_return;
    }
    ButtonValueIcon* buy = cell->BuyButton.Get();
    // Whether the buy button is on display tells an unowned item from an owned one.
    if (buy && buy->gameObject()->activeInHierarchy())
        PointAt(ButtonPointer.Get(), RectOf(buy), 4, [this] { Buy(); });
    else
        PointAtEquip();  // already owned: nothing to buy
}

void BuyWeaponTutorial::Buy() {
    RifleItemView* cell = _selectedItemView.Get();
    if (!cell || !cell->ShopItem()) return PointAtPlay();
    // The first purchase always succeeds: the purse is topped up to the price.
    const PriceItem price = cell->ShopItem()->Price;
    if (CurrencyManager* c = ShopPurchase::Currency()) {
        // Just the shortfall is added: a price of 500 with 320 in hand adds 180, and with 700
        // nothing.
        const int have = c->GetCount(price.Type);
        if (have < price.Value) c->Add(price.Type, price.Value - have);
    }
    cell->BuyClick();
    // Marked at the purchase, while the pointer goes on to the mission; Complete follows from End
    // once loading has started.
    if (TutorialObject* t = Tutorial.Get()) t->SetAsComplete();
    if (Shown(ClosePopupOrigin.Get()))
        PointAt(ButtonPointer.Get(), ClosePopupOrigin.Get(), 5, [this] {
            Press(ClosePopupOrigin.Get());
            PointAtEquip();
        });
    else
        PointAtEquip();
}

void BuyWeaponTutorial::PointAtEquip() {
    RifleItemView* cell = _selectedItemView.Get();
    Button* equip = cell ? cell->EquipButton.Get() : nullptr;
    if (equip && equip->gameObject()->activeInHierarchy())
        PointAt(ButtonPointer.Get(), RectOf(equip), 6, [this] {
            // The cell is fetched again at click time, as Update may have replaced it since the
            // pointer was set.
            if (RifleItemView* c = _selectedItemView.Get())
                if (Button* b = c->EquipButton.Get()) b->onClick.Invoke();
            PointAtPlay();
        });
    else
        PointAtPlay();  // worn already
}

void BuyWeaponTutorial::PointAtPlay() {
    PointAt(ButtonPointer.Get(), PlayButtonOrigin.Get(), 7, [this] {
        Press(PlayButtonOrigin.Get());
        // The first press may already open the play tab on the map; a second would switch to the base.
        MainMenuController* menu = MainMenu.Get();
        ::PlayScreen* play = menu ? menu->PlayScreen.Get() : nullptr;
        if (!play || play->MapIsShowed())
            PointAtMission();
        else
            PointAt(ButtonPointer.Get(), PlayButtonOrigin.Get(), 8, [this] {
                Press(PlayButtonOrigin.Get());
                PointAtMission();
            });
    });
}

void BuyWeaponTutorial::PointAtMission() {
    // Set by hand because no pointer is up while the mission is awaited; PointAt sets the same 9
    // again once it is shown.
    _stage = 9;
    SelectPointer(nullptr);
    StartRoutine(PointAtMissionIE());
}

// The mission point may sit on another location's map than the one shown (a location just completed moves
// the map on): that map is shown first, so the pointer never covers a hidden control.
Routine BuyWeaponTutorial::PointAtMissionIE() {
    RectTransform* mission = MissionButton.Get();
    LocationScreen* location = mission ? mission->GetComponentInParent<LocationScreen>(true) : nullptr;
    if (mission && !Shown(mission) && location && location->ScreenView) location->ScreenView->Show();
    // Waits at most 120 frames, about 2 seconds at 60 a second, and not at all if the control is
    // already on display. The control is read afresh since it may be destroyed meanwhile.
    for (int frame = 0; frame < 120 && !Shown(MissionButton.Get()); ++frame) co_await Wait::NextFrame();
    if (!Shown(MissionButton.Get())) {
        End("the mission point is not shown");
        co_return;
    }
    if (location)
        if (SelectableObjectsController* s = location->Selector.Get()) s->DeselectsAll();
    PointAt(ButtonMissionPointer.Get(), MissionButton.Get(), 9, [this] {
        // The mission point's own press opens the mission's panel, where the play control is.
        Press(MissionButton.Get());
        SelectPointer(nullptr);
        StartRoutine(PointAtPlayMissionIE());
    });
}

Routine BuyWeaponTutorial::PointAtPlayMissionIE() {
    for (int frame = 0; frame < 120 && !Shown(PlayMissionOrigin.Get()); ++frame) co_await Wait::NextFrame();
    if (!Shown(PlayMissionOrigin.Get())) {
        End("the mission's play control is not shown");
        co_return;
    }
    PointAt(ButtonPointer.Get(), PlayMissionOrigin.Get(), 10, [this] {
        Press(PlayMissionOrigin.Get());
        MainMenuController* menu = MainMenu.Get();
        LoadScreen* loader = menu ? menu->Loader.Get() : nullptr;
        // Success is judged by the loader, not by the press: without a loader, or with one that is
        // idle, the step fails.
        End(loader && loader->IsLoading() ? std::string() : "the mission did not start");
    });
}

// Takes the reason for a failure; with none given the step counts as complete.
void BuyWeaponTutorial::End(const std::string& failure) {
    _stage = 0;
    SelectPointer(nullptr);
    SetPointerTarget(nullptr);
    if (Button* b = ButtonPointer.Get()) b->gameObject()->SetActive(false);
    TutorialObject* t = Tutorial.Get();
    if (!t) return;
    if (failure.empty())
        t->Complete();
    else
        t->Fail(failure);
}

// --- unlock a gun

void UnlockWeaponTutorial::OnEnable() {
    _unlocked = false;
    _waitingUnlock = false;
    _selectedItemView.Reset();
    SelectPointer(PointerButton.Get());
    SetPointerTarget(EquipButtonOrigin.Get());
    OnlyListener(PointerButton.Get(), this, [this] {
        Press(EquipButtonOrigin.Get());
        SetPointerTarget(EquipSlot.Get());
        OnlyListener(PointerButton.Get(), this, [this] {
            Press(EquipSlot.Get());
            // Hides the pointer but keeps it selected, so giving it a target later brings it back.
            SetPointerTarget(nullptr);
            StartRoutine(FindCellIE());
        });
    });
}

void UnlockWeaponTutorial::OnDisable() {
    _waitingUnlock = false;
    SelectPointer(nullptr);
    SetPointerTarget(nullptr);
}

// Three ways on: no cell fails the step, an item already unlocked ends it at once, and a visible
// unlock button gets the pointer. Just the last one sets _waitingUnlock, which lets Update search
// again if the cell is rebuilt.
Routine UnlockWeaponTutorial::FindCellIE() {
    co_await Wait::NextFrame();
    RifleItemView* cell = FindShownStoreCell(MainMenu.Get(), TargetWeaponKey);
    _selectedItemView = cell;
    if (!cell) {
        // The pointer stays hidden, and the step does not hold the menu.
        if (TutorialObject* t = Tutorial.Get()) t->Fail("the store shows no cell for " + TargetWeaponKey);
        co_return;
    }
    ButtonValueIcon* unlock = cell->UnlockButton.Get();
    if (!unlock || !unlock->gameObject()->activeInHierarchy()) {
        // Unlocked before the step came to it.
        _unlocked = ShopDatabase::IsUnlocked(TargetWeaponKey);
        EndEvent.Invoke();
        co_return;
    }
    _waitingUnlock = true;
    SetPointerTarget(RectOf(unlock));
    OnlyListener(PointerButton.Get(), this, [this] { Unlock(); });
}

void UnlockWeaponTutorial::Update() {
    if (_waitingUnlock && !_selectedItemView)
        if (RifleItemView* cell = FindShownStoreCell(MainMenu.Get(), TargetWeaponKey, true)) {
            _selectedItemView = cell;
            if (cell->UnlockButton) SetPointerTarget(RectOf(cell->UnlockButton.Get()));
        }
    BasedPointerTutorial::Update();
}

void UnlockWeaponTutorial::Unlock() {
    // Cleared first, so Update does not aim at a rebuilt cell once the click has been handled.
    _waitingUnlock = false;
    SelectPointer(nullptr);
    SetPointerTarget(nullptr);
    if (RifleItemView* cell = _selectedItemView.Get()) cell->UnlockClick();
    // The database is asked rather than assuming the click worked: a refused payment leaves this
    // false, and the end event is raised either way.
    _unlocked = ShopDatabase::IsUnlocked(TargetWeaponKey);
    if (!_unlocked) Log::Warning(TargetWeaponKey + " was not unlocked: its price was not paid", gameObject());
    EndEvent.Invoke();
}
