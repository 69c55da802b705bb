#include "frame/ui/LineConnectorView.h"

#include <cmath>

#include "platform/ui/Ui.h"

void LineConnectorView::SetLinePoints(Transform* target) {
    Target = target;
    if (RectTransform* line = View.Get()) {
        line->SetPivot({0, 0.5f});
        line->SetAnchoredPosition({0, 0});
    }
}

void LineConnectorView::LateUpdate() {
    RectTransform* line = View.Get();
    Transform* target = Target.Get();
    if (!line || !target) return;
    const float worldScale = line->transform()->lossyScale().x;
    if (worldScale == 0) return;  // a collapsed parent: nothing sensible to draw
    float k = -1.0f / worldScale;
    if (k < 0) {
        // Mirrored, so the line runs from its pivot along the negative right axis, towards the target.
        line->transform()->SetLocalScale({-1, 1, 1});
        k = -k;
    }
    const Vector3 from = transform()->position();
    const Vector3 to = target->position();
    const Vector2 d{from.x - to.x, from.y - to.y};
    line->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, k * d.magnitude());
    // The right axis along (this - target) in the canvas plane; about z only, whatever the direction.
    const float degrees = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    line->transform()->SetRotation(Quaternion::AngleAxis(degrees, Vector3::forward()));
}
