/*
 * Places the bar between two values each frame, after clamping both and writing them back to the
 * fields.
 */
#include "frame/ui/ProgressView.h"

void ProgressView::Update() {
    if (!Content || !Bar) return;
    LeftValue = Mathf::Clamp(LeftValue, Min, Max);
    RightValue = Mathf::Clamp(RightValue, Min, Max);
    const float range = Max - Min;
    float usable = Content->rect().width - LeftSideOffset - RightSideOffset;
    // An empty range draws an empty bar instead of dividing by zero.
    float left = range != 0 ? (LeftValue - Min) / range * usable : 0;
    // With range 0 to 100, values 20 and 70 and usable width 200, the bar spans 40 to 140.
    float right = range != 0 ? (RightValue - Min) / range * usable : 0;
    Vector2 pivot = Bar->pivot();
    // A pivot on the left edge makes the bar grow rightwards from its position.
    Bar->SetPivot({0, pivot.y});
    Bar->SetAnchoredPosition({left + LeftSideOffset, Bar->anchoredPosition().y});
    Bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, right - left);
}
