#include "actors/cameras/FollowTarget.h"

#include "platform/core/Time.h"

void FollowTarget::Update() {
    Transform* target = Target.Get();
    if (!target) return;
    transform()->SetPosition(
        Vector3::Lerp(transform()->position(), target->position() + Offset, Mathf::Clamp01(FollowSpeed * Time::deltaTime())));
}
