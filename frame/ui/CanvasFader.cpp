/*
 * Moves the group's alpha towards 0 or 1 at FadeSpeed per second. The public fades go through
 * Request, which keeps at most one routine running.
 */
#include "frame/ui/CanvasFader.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

void CanvasFader::Awake() {
    if (FadeInOnAwake && CanvasGroup) {
        CanvasGroup->alpha = 0;
        FadeIn(0);
    }
}

void CanvasFader::OnEnable() {
    if (FadeInOnEnable && CanvasGroup) {
        CanvasGroup->alpha = 0;
        FadeIn(0);
    }
}

void CanvasFader::OnDisable() {
    // A fade cut short by disabling ends at its target instead of staying half transparent.
    if (_requested && CanvasGroup) CanvasGroup->alpha = _targetAlpha;
}

void CanvasFader::FadeIn(float delay) { Request(1, delay, false); }
void CanvasFader::FadeInWithActivate(float delay) {
    // Activation comes first because Request starts no routine on an inactive object. A fade begun
    // by OnEnable is replaced by this one, with its delay.
    gameObject()->SetActive(true);
    Request(1, delay, false);
}
void CanvasFader::FadeOut(float delay) { Request(0, delay, true); }
void CanvasFader::FadeOutWithDeactivate(float delay) { Request(0, delay, true); }
void CanvasFader::SetAlpha(float value) {
    if (CanvasGroup) CanvasGroup->alpha = value;
}

void CanvasFader::Request(float target, float delay, bool deactivate) {
    _requested = true;
    StopRoutine(ieFade);
    ieFade = {};
    if (gameObject()->activeInHierarchy()) ieFade = StartRoutine(FadeIE(target, delay, deactivate));
}

Routine CanvasFader::FadeIE(float target, float delay, bool deactivate) {
    _targetAlpha = target;
    if (FadeSpeed <= 0) Log::Warning("CanvasFader has no FadeSpeed; the fade never ends", gameObject());
    co_await Wait::Seconds(delay);
    while (CanvasGroup && CanvasGroup->alpha != target) {
        float step = FadeSpeed * Time::deltaTime();
        float a = CanvasGroup->alpha;
        // The last step lands exactly on the target, which the loop's equality test needs: at 0.9
        // with a step of 0.2, alpha becomes 1, not 1.1.
        CanvasGroup->alpha = std::fabs(target - a) <= step ? target : a + (target > a ? step : -step);
        if (CanvasGroup->alpha == target) break;
        co_await Wait::NextFrame();
    }
    if (deactivate && CanvasGroup) CanvasGroup->gameObject()->SetActive(false);
}
