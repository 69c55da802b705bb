#pragma once
// A straight path between its first two children.
#include "platform/core/Object.h"

class SimplePath : public SceneComponent {
public:
    void Awake() override {
        _start = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
        _end = transform()->childCount() > 1 ? transform()->GetChild(1) : nullptr;
    }
    // value is limited to 0..1. A path without both points answers its own position.
    Vector3 GetPositionOnPath(float value) const {
        if (!_start || !_end) return transform()->position();
        const Vector3 a = _start->position(), b = _end->position();
        return a + (b - a) * Mathf::Clamp01(value);
    }

private:
    Ref<Transform> _start, _end;
};
