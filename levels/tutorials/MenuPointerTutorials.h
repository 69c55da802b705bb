#pragma once
// The menu's pointer-driven steps: a pointer covers the control the player must press; pressing the pointer
// presses the control and moves the pointer on. Equip body armour, buy and equip a first gun and start the
// next mission, unlock a gun. A step whose control cannot be found fails (reported, not remembered) rather
// than waiting on something the player cannot press.
#include <string>

#include "levels/tutorials/BasedPointerTutorial.h"
#include "levels/tutorials/TutorialObject.h"
#include "platform/core/Routine.h"

class MainMenuController;
class RifleItemView;

namespace MenuTutorialCells {
// The gun cell of that shop key on the page the store section shows now; none (and "ItemView not found")
// when the page has no such cell.
RifleItemView* FindShownStoreCell(MainMenuController* menu, const std::string& key, bool quiet = false);
// Presses a real control: its button's own click.
void Press(RectTransform* control);
bool Shown(RectTransform* control);
RectTransform* RectOf(SceneComponent* component);
}  // namespace MenuTutorialCells

class BuyEquipTutorial : public BasedPointerTutorial {
public:
    Ref<TutorialObject> Tutorial;
    Ref<MainMenuController> MainMenu;
    Ref<Button> ButtonPointer;
    Ref<RectTransform> EquipButtonOrigin, SlotOrigin;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine CompleteNextFrameIE();
};

class BuyWeaponTutorial : public BasedPointerTutorial {
public:
    Ref<TutorialObject> Tutorial;
    std::string TargetWeapon = "Weapon_MP5";
    Ref<MainMenuController> MainMenu;
    Ref<Button> ButtonPointer, ButtonMissionPointer;
    Ref<RectTransform> EquipButtonOrigin, SlotOrigin, ClosePopupOrigin, PlayButtonOrigin, MissionButton, PlayMissionOrigin;

    // Which press the step waits for (1 to 10), 0 before it starts and after it ends.
    int Stage() const { return _stage; }
    RifleItemView* SelectedItemView() const { return _selectedItemView.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PointAt(Button* pointer, RectTransform* target, int stage, std::function<void()> next);
    void PointAtEquip();
    void PointAtPlay();
    void PointAtMission();
    Routine PointAtMissionIE();
    Routine PointAtPlayMissionIE();
    void Buy();
    // Completes the step, or fails it with the reason given.
    void End(const std::string& failure = {});
    Routine FindCellIE();
    Ref<RifleItemView> _selectedItemView;
    int _stage = 0;
};

class UnlockWeaponTutorial : public BasedPointerTutorial {
public:
    Ref<TutorialObject> Tutorial;
    Ref<MainMenuController> MainMenu;
    std::string TargetWeaponKey = "Famas";
    Ref<Button> PointerButton;
    Ref<RectTransform> EquipButtonOrigin, EquipSlot;
    // Raised once the unlock was tried, whether it was paid or not; Unlocked() tells which.
    SceneEvent<> EndEvent;

    bool Unlocked() const { return _unlocked; }
    RifleItemView* SelectedItemView() const { return _selectedItemView.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine FindCellIE();
    void Unlock();
    Ref<RifleItemView> _selectedItemView;
    bool _unlocked = false;
    bool _waitingUnlock = false;
};
