/*
 * Hands this offset pair to a camera target, the assigned one or the player's, and turns offset
 * transforms in world space.
 */
#include "actors/cameras/CameraOffsetContainer.h"

#include "actors/cameras/CameraTarget.h"

void CameraOffsetContainer::SetThisOffset() {
    if (CameraTarget* target = Target.Get()) target->SetOffset(this);
}

void CameraOffsetContainer::SetToPlayer() {
    if (CameraTarget* target = CameraTarget::FindOnPlayer()) target->SetOffset(this);
}

void CameraOffsetContainer::TurnOffsets(float angle) {
    const Vector3 pivot = transform()->position();
    RotateAroundUp(DefaultOffset.Get(), pivot, angle);
    RotateAroundUp(ShootOffset.Get(), pivot, angle);
}

void CameraOffsetContainer::RotateAroundUp(Transform* t, Vector3 point, float angle) {
    if (!t) return;
    const Quaternion turn = Quaternion::AngleAxis(angle, Vector3::up());
    // The arm and the rotation take the same turn, so the height and the view's angle to the point
    // are kept.
    t->SetPositionAndRotation(point + turn * (t->position() - point), turn * t->rotation());
}
