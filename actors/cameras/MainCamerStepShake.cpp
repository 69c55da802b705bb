/*
 * Starts one bounce per call while this object is active and a shaker exists.
 */
#include "actors/cameras/MainCamerStepShake.h"

#include "platform/animation/CameraShake.h"

void MainCamerStepShake::Shake() {
    if (!gameObject()->activeInHierarchy()) return;
    if (CameraShaker* shaker = CameraShaker::Instance.Get()) shaker->Shake(CameraShakePresets::Bounce3D(0.425f, 10, 2));
}
