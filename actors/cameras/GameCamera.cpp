/*
 * Finds the camera target under the player and gives it to the level camera on Awake.
 * SetTargetPlayer queues it again later, behind any targets already waiting.
 */
#include "actors/cameras/GameCamera.h"

#include "actors/cameras/CameraOffsetContainer.h"
#include "actors/cameras/CameraTarget.h"
#include "actors/cameras/MainCamera.h"
#include "characters/Humanoid.h"

CameraTarget* GameCamera::PlayerCameraTarget() const {
    Humanoid* player = Player.Get();
    return player ? player->GetComponentInChildren<CameraTarget>(true) : nullptr;
}

void GameCamera::Awake() {
    if (!AutoFill || !Player) return;
    CameraTarget* target = PlayerCameraTarget();
    if (!target) return;
    // A follow target already assigned to the camera is kept.
    if (MainCamera* camera = Camera.Get())
        if (!camera->FollowTarget) camera->FollowTarget = target->transform();
    // Written directly instead of through SetOffset, so no blend starts here.
    target->CurrentOffset = DefaultCameraOffsets;
}

void GameCamera::SetTargetPlayer() {
    if (CameraTarget* target = PlayerCameraTarget()) MainCamera::SetTarget(target->transform(), 0, -1);
}
