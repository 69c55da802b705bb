/*
 * Connects the sniper HUD to the player's humanoid, the sniper camera and the target list. The
 * button and drag handlers write to the humanoid's input or call its weapon controller. While the
 * scope is up, Update casts a ray through the crosshair, moves the humanoid's look-at point to the
 * hit, and then picks one target to select and point at. The humanoid comes from the game canvas
 * at each use, so a replaced player is picked up.
 */
#include "actors/player/SniperControllsUI.h"

#include "actors/hud/SniperScopeUI.h"
#include "actors/player/SniperCamera.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/targets/PlayerShootTargets.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidWeaponsController.h"
#include "frame/ui/UIScreenView.h"
#include "levels/GameCanvas.h"
#include "platform/core/Screen.h"
#include "platform/ui/Ui.h"

Humanoid* SniperControllsUI::Player() const { return _gameCanvas ? _gameCanvas->Player.Get() : nullptr; }

void SniperControllsUI::Awake() {
    if (!_gameCanvas) _gameCanvas = GetComponentInParent<GameCanvas>(true);
    _shootTargets = FindObjectOfType<PlayerShootTargets>(true);
}

void SniperControllsUI::SetScopeState(bool active) {
    IsActiveScope = active;
    if (SniperCameraController) SniperCameraController->SetScope(active);
    if (Humanoid* h = Player(); h && h->Input) h->Input->LookOut = active;
    if (active && ActiveScreen) ActiveScreen->Show();
    if (!active && UnactiveScreen) UnactiveScreen->Show();
}

void SniperControllsUI::DownSingleShot() { StartRoutine(IeShingleShot()); }

Routine SniperControllsUI::IeShingleShot() {
    // Held as a Ref because the humanoid may be destroyed during the wait below.
    Ref<Humanoid> h = Player();
    if (h && h->Input) h->Input->Shooting = true;
    // The trigger is held for a tenth of a second and then released, so one press does not leave
    // the weapon firing.
    co_await Wait::Seconds(0.1f);
    if (h && h->Input) h->Input->Shooting = false;
}

void SniperControllsUI::DownReloadButton() {
    if (Humanoid* h = Player(); h && h->WeaponController) h->WeaponController->Reload();
}

void SniperControllsUI::UpdateCrosshairZone(Vector2 pointerDelta) {
    // Dragging raises the look-out state too, even when the scope is down.
    if (Humanoid* h = Player(); h && h->Input) h->Input->LookOut = true;
    if (SniperCameraController) SniperCameraController->InputUpdate(pointerDelta, CrosshairSensitivity);
}

void SniperControllsUI::Update() {
    if (!IsActiveScope) return;
    Humanoid* h = Player();
    Camera* cam = SniperCameraController ? SniperCameraController->TargetCamera.Get() : nullptr;
    if (!h || !cam) return;
    // Without a crosshair view the centre of the screen is used.
    Vector3 screen = CrosshairView ? CrosshairView->position() : Vector3(Screen::width() * 0.5f, Screen::height() * 0.5f, 0);
    screen.z = 0;
    const Ray ray = cam->ScreenPointToRay(screen);
    RaycastHit hit;
    // When the ray hits nothing, a point 150 units along it still gives the rig something to aim
    // at.
    _aimPoint = Physics::Raycast(ray, hit) ? hit.point : ray.origin + ray.direction * 150;
    if (h->IK)
        if (Transform* look = h->IK->LookAtPoint.Get()) look->SetPosition(_aimPoint);

    // The nearest target, kept unless another is more than 1.5 m nearer.
    ForPlayerShootTarget* chosen = nullptr;
    float chosenDistance = 0;
    const Vector3 from = h->transform()->position();
    if (PlayerShootTargets* list = _shootTargets.Get()) {
        for (const auto& ref : list->Targets) {
            ForPlayerShootTarget* t = ref.Get();
            if (!t) continue;
            Transform* aim = t->AimTransform() ? t->AimTransform() : t->transform();
            const float d = Vector3::Distance(from, aim->position());
            // The margin is measured against the current choice in list order. For distances 10, 9
            // and 8, the 9 is passed over because it is not below 8.5, and the 8 is taken.
            if (!chosen || d < chosenDistance - 1.5f) {
                chosen = t;
                chosenDistance = d;
            }
        }
        // The others are deselected before the chosen one is selected, so two targets are not
        // marked at once. This repeats each scoped frame, so selection listeners must accept the
        // same state again.
        for (const auto& ref : list->Targets)
            if (ForPlayerShootTarget* t = ref.Get(); t && t != chosen) t->DeselectTarget();
    }
    SniperTargetPointer* pointer = SniperScope ? SniperScope->TargetPointer.Get() : nullptr;
    if (chosen) {
        chosen->SelectTarget();
        if (pointer) pointer->SetTarget(chosen->AimTransform() ? chosen->AimTransform() : chosen->transform());
    } else if (pointer) {
        pointer->SetTarget(nullptr);
    }
}
