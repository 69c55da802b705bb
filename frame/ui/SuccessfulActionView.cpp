/*
 * Plays a timed confirmation as a frame-by-frame routine. Enabling resets the visuals and, with
 * ShowOnEnable, starts ShowIE; Show restarts it, while Hide stops it, resets the visuals and
 * switches the object off.
 */
#include "frame/ui/SuccessfulActionView.h"

#include "platform/core/Time.h"

namespace {
constexpr float kFrameWidth = 128;
}

void SuccessfulActionView::Awake() { _canvasGroup = GetComponent<CanvasGroup>(); }

void SuccessfulActionView::OnEnable() {
    ForceReset();
    if (ShowOnEnable) Show();
}

void SuccessfulActionView::ForceReset() {
    if (Frame) Frame->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 0);
    if (MarkView) MarkView->SetFillAmount(0);
    if (_canvasGroup) _canvasGroup->alpha = 0;
}

void SuccessfulActionView::Show() {
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);  // enabling starts it when ShowOnEnable is set
        // OnEnable calls Show itself in this case, so going on would stop and restart the routine.
        if (ShowOnEnable) return;
    }
    StopAllRoutines();
    StartRoutine(ShowIE());
}

void SuccessfulActionView::Hide() {
    if (_hiding) return;  // switching off below calls back in through the disable hook
    _hiding = true;
    StopAllRoutines();
    ForceReset();
    gameObject()->SetActive(false);
    _hiding = false;
}

Routine SuccessfulActionView::ShowIE() {
    float v = 0;
    while (v < 1) {
        // Adds the share of ShowTime this frame took: with 0.25 s, a 0.05 s frame adds 0.2, so
        // about five frames finish it. A time of zero or less jumps straight to 1.
        v = ShowTime > 0 ? std::min(1.0f, v + Time::deltaTime() / ShowTime) : 1.0f;
        if (Frame) Frame->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, v * kFrameWidth);
        if (_canvasGroup) _canvasGroup->alpha = v;
        co_await Wait::NextFrame();
    }
    if (PlayNotification) PlayNotification();
    float fill = 0;
    while (fill < 1) {
        fill = MarkTime > 0 ? std::min(1.0f, fill + Time::deltaTime() / MarkTime) : 1.0f;
        if (MarkView) MarkView->SetFillAmount(fill);
        co_await Wait::NextFrame();
    }
    co_await Wait::Seconds(StayDelay);
    EndEvent.Invoke();
}
