#pragma once
// The line state of a tracer: points, widths and space, as a line renderer takes them. The engine's line
// renderer is not in yet; a backend draws from this state (and it maps onto that renderer one to one).
#include <vector>

#include "platform/core/Object.h"

class TracerLine : public SceneComponent {
public:
    bool useWorldSpace = true;
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    bool visible = true;

    int positionCount() const { return static_cast<int>(_points.size()); }
    void SetPositionCount(int count) { _points.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    void SetPosition(int index, Vector3 p) {
        if (index >= 0 && index < positionCount()) _points[static_cast<size_t>(index)] = p;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? _points[static_cast<size_t>(index)] : Vector3{};
    }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

private:
    std::vector<Vector3> _points;
};
