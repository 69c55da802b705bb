/*
 * Turns both offsets by RotateAngle on each call, so repeated calls add up; without a pivot
 * nothing moves.
 */
#include "actors/cameras/CameraOffestRotator.h"

#include "actors/cameras/CameraOffsetContainer.h"

void CameraOffestRotator::RotateOffset() {
    Transform* pivot = RotateAround.Get();
    if (!pivot) return;
    CameraOffsetContainer::RotateAroundUp(DefaultOffset.Get(), pivot->position(), RotateAngle);
    CameraOffsetContainer::RotateAroundUp(ShootOffset.Get(), pivot->position(), RotateAngle);
}
