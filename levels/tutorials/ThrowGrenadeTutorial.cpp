/*
 * Enabling the lesson shows the grenade slots, the blocker and the fader; a click on the guide
 * button then selects weapon 2, locks swapping and removes the blocker.
 */
#include "levels/tutorials/ThrowGrenadeTutorial.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "frame/ui/CanvasFader2.h"
#include "platform/ui/Ui.h"

void ThrowGrenadeTutorial::Awake() {
    if (SlotRepetier) SlotRepetier->onClick.AddListener(this, [this] { OnGrenageSlotClick(); });
}

void ThrowGrenadeTutorial::OnEnable() { StartRoutine(ShowIE()); }

Routine ThrowGrenadeTutorial::ShowIE() {
    if (GrenadeSlotsRoot) GrenadeSlotsRoot->SetActive(true);
    if (Loker) Loker->SetActive(true);
    if (Fader) Fader->UnFade(true);
    co_await Wait::NextFrame();
}

void ThrowGrenadeTutorial::OnGrenageSlotClick() {
    if (Player && Player->EquipController) {
        Player->EquipController->SelectWeapon(2);
        Player->EquipController->CanSwapWeapon = false;
    }
    if (Loker) Loker->SetActive(false);
    if (Fader) Fader->Fade(true);
    // Raised last, so listeners run after the selection and the swap lock, and raised even when
    // there is no player to equip.
    SelectedEvent.Invoke();
}
