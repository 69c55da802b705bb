/*
 * Makes a new shake from shakeParams on each Update while Shake is set.
 */
#include "actors/cameras/MainCameraCarShake.h"

void MainCameraCarShake::Update() {
    if (!Shake) return;
    if (CameraShaker* shaker = CameraShaker::Instance.Get()) shaker->Shake(shakeParams.Make(1));
}
