/*
 * Blends Selection's colour each frame from the time kept in t.
 */
#include "frame/ui/PulseImage.h"

#include "platform/core/Time.h"

void PulseImage::Awake() {
    if (Selection) Selection->color = Color1;
}

void PulseImage::Update() {
    // The wrap is tested before the step, so one frame can evaluate the curve past 1; the clamp
    // keeps the blend in range.
    if (t > 1) t = 0;
    t += Time::deltaTime() * PulseSpeed;
    if (!Selection) return;
    const float k = Mathf::Clamp01(LerpCurve.Evaluate(t));
    const Color& a = Color1;
    const Color& b = Color2;
    Selection->color = Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k);
}
