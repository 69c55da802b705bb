#include "combat/effects/StrideFeet.h"

#include <cmath>


void StrideFeet::Awake() {
    _rest.clear();
    for (const auto& f : Feet) _rest.push_back(f ? f->localPosition() : Vector3{});
    _lastPosition = transform()->position();
}

void StrideFeet::Update() {
    Transform* self = transform();
    // Standing where it stood at the last update, both feet down: nothing would change, and the feet are not read.
    if (self->changeCount() + 1 == _stillAt) return;
    Vector3 moved = self->position() - _lastPosition;
    _lastPosition = self->position();
    // Taken after the pose was read, so any later move of the character or a parent shows.
    const uint64_t count = self->changeCount();
    moved.y = 0;
    const float walked = moved.magnitude();
    // A teleport is no stride.
    if (walked < 2 && StrideLength > 0) _phase += walked / StrideLength;
    // Standing: settle onto the nearest step, both feet down.
    const bool still = walked < 0.001f;
    _stillAt = still ? count + 1 : 0;
    if (still) _phase = std::round(_phase);
    const size_t n = std::min(Feet.size(), _rest.size());
    if (n == 0) return;
    // One foot in the air per step, in turn; it comes down as the step ends.
    const float step = std::floor(_phase);
    const size_t stepping = static_cast<size_t>(static_cast<long long>(step) % static_cast<long long>(n));
    const float lift = std::sin(static_cast<float>(M_PI) * (_phase - step));
    // Only a foot that moves is written: a still one keeps its transform unchanged, so its step ray and the
    // physics sync can tell nothing moved.
    for (size_t i = 0; i < n; ++i)
        if (Transform* foot = Feet[i].Get()) {
            const Vector3 at = _rest[i] + Vector3{0, i == stepping ? LiftHeight * lift : 0.0f, 0};
            const Vector3 was = foot->localPosition();
            if (was.x != at.x || was.y != at.y || was.z != at.z) foot->SetLocalPosition(at);
        }
}
