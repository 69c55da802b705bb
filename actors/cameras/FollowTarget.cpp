#include "actors/cameras/FollowTarget.h"

#include "platform/core/Time.h"

namespace {
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

void FollowTarget::Update() {
    Transform* target = Target.Get();
    if (!target) return;
    Transform* self = transform();
    const float step = Mathf::Clamp01(FollowSpeed * Time::deltaTime());
    if (_restTarget) {
        // At rest, with neither it nor its target moved since and the same step, this one would write back the
        // very position it holds: nothing to read or write (an enemy's aim point held on a still player).
        if (_restTarget == Target.LifeKey() && self->changeCount() == _selfCount &&
            target->changeCount() == _targetCount && step == _restStep && Same(Offset, _restOffset))
            return;
        _restTarget = 0;
    }
    const Vector3 at = self->position();
    const Vector3 to = Vector3::Lerp(at, target->position() + Offset, step);
    // Only a root comes to rest: under a parent, writing the same world position back may move the local one.
    if (Same(to, at) && !self->parent()) {
        // The counts are taken after both poses were read, so any later move of either shows.
        _restTarget = Target.LifeKey();
        _restOffset = Offset;
        _restStep = step;
        _selfCount = self->changeCount();
        _targetCount = target->changeCount();
        return;
    }
    self->SetPosition(to);
}
