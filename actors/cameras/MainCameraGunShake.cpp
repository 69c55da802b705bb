/*
 * Start goes from the game camera to its player's weapon controller and subscribes to its shots; a
 * controller assigned later is not picked up.
 */
#include "actors/cameras/MainCameraGunShake.h"

#include "actors/cameras/GameCamera.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidWeaponsController.h"

void MainCameraGunShake::Start() {
    GameCamera* camera = Camera.Get();
    Humanoid* player = camera ? camera->Player.Get() : nullptr;
    HumanoidWeaponsController* weapons = player ? player->WeaponController.Get() : nullptr;
    if (weapons) weapons->ShootEvent.AddListener(this, [this] { SingleShot(); });
}

void MainCameraGunShake::SingleShot() {
    // Checked per shot, so switching the object off silences the shake without unsubscribing.
    if (!gameObject()->activeInHierarchy()) return;
    if (CameraShaker* shaker = CameraShaker::Instance.Get()) shaker->Shake(shakeParams.Make(1));
}
