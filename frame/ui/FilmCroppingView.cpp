/*
 * Moves one value between 0 and 1 and draws both bars from it, so they stay equal in height.
 */
#include "frame/ui/FilmCroppingView.h"

#include "platform/core/Time.h"

void FilmCroppingView::Set(bool showing) {
    _isShowing = showing;
    // Update does not run while this is disabled, so the bars go straight to their end state.
    if (!isActiveAndEnabled()) ForceUpdate();
}

void FilmCroppingView::ForceUpdate() {
    _showValue = _isShowing ? 1.0f : 0.0f;
    Draw();
}

void FilmCroppingView::Update() {
    const float target = _isShowing ? 1.0f : 0.0f;
    const float step = ShowTime > 0 ? Time::deltaTime() / ShowTime : 1.0f;
    _showValue = Mathf::MoveTowards(_showValue, target, step);
    Draw();
}

void FilmCroppingView::Draw() {
    for (RectTransform* bar : {UpSide.Get(), DownSide.Get()})
        if (bar) bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, _showValue * ShowSize);
}
