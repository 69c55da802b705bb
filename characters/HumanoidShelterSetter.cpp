/*
 * Places a humanoid at a shelter as the flags ask, switching its motion off before the transform
 * is written and telling the combat controller last.
 */
#include "characters/HumanoidShelterSetter.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidMotion.h"
#include "characters/Shelter.h"

void HumanoidShelterSetter::Set() {
    Humanoid* h = Target.Get();
    if (!h) return;
    if (DisableMotion && h->Motion) h->Motion->Disable();
    if (Shelter) {
        if (ApplyPosition) h->transform()->SetPosition(Shelter->transform()->position());
        if (ApplyRotation) h->transform()->SetRotation(Shelter->transform()->rotation());
    }
    // Runs without a shelter too: the pose is then left alone and null is passed on.
    if (HumanoidCombatController* combat = h->CombatController.Get())
        combat->SetShelterManual(Shelter.Get(), ForceShelterApply);
}
