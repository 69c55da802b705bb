/*
 * Puts alpha at the starting end on enable, then moves it by frame time towards the other end.
 */
#include "frame/ui/FadeCanvasGroupOnEnable.h"

#include <cmath>

#include "platform/core/Time.h"

void FadeCanvasGroupOnEnable::OnEnable() {
    if (Group) Group->alpha = Unfade ? 1.0f : 0.0f;
}

void FadeCanvasGroupOnEnable::Update() {
    if (!Group) return;
    const float target = Unfade ? 0.0f : 1.0f;
    const float step = FadeTime > 0 ? Time::deltaTime() / FadeTime : 1.0f;
    const float a = Group->alpha;
    if (a == target) return;
    // Landing exactly on the target lets the equality test above end the fade.
    Group->alpha = std::fabs(target - a) <= step ? target : a + (target > a ? step : -step);
}
