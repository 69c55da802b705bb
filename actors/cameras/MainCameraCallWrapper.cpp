/*
 * Passes scene bindings on to the level camera, with ReturnTime as the lock time in both calls.
 */
#include "actors/cameras/MainCameraCallWrapper.h"

#include "actors/cameras/MainCamera.h"

void MainCameraCallWrapper::SetTargetTimeAndReturn(Transform* target) {
    MainCamera::SetTargetAndReturn(target, ReturnTime, FlyTime);
}

void MainCameraCallWrapper::SetTarget(Transform* target) { MainCamera::SetTarget(target, ReturnTime, -1); }
