/*
 * Hands an enemy soldier over to a car in two steps. Awake switches off his own motion, so it does
 * not compete with the car, and pins him to the mount at zero offset. Start then gives his combat
 * controller the shelter to fight from.
 */
#include "actors/vehicles/CarGunnerController.h"

#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidMotion.h"
#include "characters/Shelter.h"

void CarGunnerController::Awake() {
    SimpleBot* gunner = Gunner.Get();
    Humanoid* hub = gunner ? gunner->Controlled.Get() : nullptr;
    // The gunner is optional: with no bot, or a bot controlling nobody, the car simply goes
    // without one.
    if (!hub) return;
    if (hub->Motion) hub->Motion->Disable();
    if (hub->CombatController) hub->CombatController->AutoUseWeaponStand = true;
    if (Transform* parent = GunnerParent.Get()) {
        hub->transform()->SetParent(parent, false);
        hub->transform()->SetLocalPosition({});
        hub->transform()->SetLocalRotation(Quaternion::identity());
    }
}

void CarGunnerController::Start() {
    SimpleBot* gunner = Gunner.Get();
    Humanoid* hub = gunner ? gunner->Controlled.Get() : nullptr;
    if (hub && hub->CombatController && GunnerPosition) hub->CombatController->SetShelterManual(GunnerPosition.Get(), false);
}

void CarGunnerController::OnCarDestroy() {
    SimpleBot* gunner = Gunner.Get();
    if (gunner) gunner->transform()->SetParent(nullptr, true);
}
