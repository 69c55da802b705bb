/*
 * Fades by duration: Fade runs to 0 and UnFade to 1 from the opposite end, while the Continue
 * forms start at the current alpha. On an inactive object these calls do nothing and raise no
 * event.
 */
#include "frame/ui/CanvasFader2.h"

#include "platform/core/Time.h"

void CanvasFader2::Fade(bool control) {
    if (!gameObject()->activeInHierarchy()) return;
    SetAlpha(1);
    Begin(0, control);
}
void CanvasFader2::UnFade(bool control) {
    if (!gameObject()->activeInHierarchy()) return;
    SetAlpha(0);
    Begin(1, control);
}
void CanvasFader2::FadeContinue(bool control) {
    if (gameObject()->activeInHierarchy()) Begin(0, control);
}
void CanvasFader2::UnFadeContinue(bool control) {
    if (gameObject()->activeInHierarchy()) Begin(1, control);
}

void CanvasFader2::SetAlpha(float value) {
    if (CanvasGroup) CanvasGroup->alpha = value;
    UpdateInteractive();
}

void CanvasFader2::UpdateInteractive() {
    // Input is accepted only at exactly full alpha, so not during a fade.
    if (SwitchInteractive && CanvasGroup) CanvasGroup->interactable = CanvasGroup->alpha == 1.0f;
}

void CanvasFader2::Begin(float target, bool control) {
    StopRoutine(_fadeRoutine);
    _fadeRoutine = StartRoutine(FadeIE(target, control));
}

Routine CanvasFader2::FadeIE(float target, bool control) {
    while (CanvasGroup && CanvasGroup->alpha != target) {
        // With FadeTime 0.5 and a 0.1 second frame the step is 0.2; a FadeTime of 0 finishes in
        // one step.
        float step = FadeTime > 0 ? Time::deltaTime() / FadeTime : 1.0f;
        float a = CanvasGroup->alpha;
        CanvasGroup->alpha = std::fabs(target - a) <= step ? target : a + (target > a ? step : -step);
        UpdateInteractive();
        co_await Wait::NextFrame();
    }
    // With control set, the group's object is switched off after a fade to 0 and on after one to
    // 1.
    if (control && CanvasGroup) CanvasGroup->gameObject()->SetActive(target > 0);
    UpdateInteractive();
    if (target != 1)
        FadeEnd.Invoke();
    else
        UnFadeEnd.Invoke();
}
