/*
 * Runs the headshot banner as one routine: switch on at alpha 0, fade in, hold for Duration, fade
 * out, switch off.
 */
#include "actors/hud/HeadshotNearMiss.h"

#include "platform/core/Time.h"

void HeadshotNearMiss::Show() {
    // Without this, a second show during the first would leave two routines writing the same
    // alpha.
    StopRoutine(_routine);
    _routine = StartRoutine(ShowIE());
}

Routine HeadshotNearMiss::ShowIE() {
    CanvasGroup* group = Target.Get();
    if (!group) co_return;
    group->gameObject()->SetActive(true);
    group->alpha = 0;
    // Overshooting targets so the smoothing actually arrives at 1 and at 0.
    while (Target && Target->alpha < 1) {
        Target->alpha = Mathf::SmoothDamp(Target->alpha, 1.1f, dampVelocity, 0.05f, Time::deltaTime());
        co_await Wait::NextFrame();
    }
    co_await Wait::Seconds(Duration);
    // Target is tested again after each wait, since the banner may be destroyed in the meantime.
    while (Target && Target->alpha > 0) {
        Target->alpha = Mathf::SmoothDamp(Target->alpha, -0.1f, dampVelocity, 0.45f, Time::deltaTime());
        co_await Wait::NextFrame();
    }
    if (Target) Target->gameObject()->SetActive(false);
}
