/*
 * Eases a rotation toward its target by a share of the remaining turn each frame.
 */
#include "levels/props/SimpleDoor.h"

#include "platform/core/Time.h"

void SimpleDoor::Update() {
    const float k = Mathf::Clamp01(TransitionSpeed * Time::deltaTime());
    transform()->SetLocalRotation(Quaternion::Lerp(transform()->localRotation(), Quaternion::Euler(TargetRotation), k));
}
