/*
 * Swings a value between 0 and 1 and uses it, through the curve, to blend Target from the colour
 * it had in Awake.
 */
#include "frame/ui/PulseImageColor.h"

#include "platform/core/Time.h"

void PulseImageColor::Awake() {
    if (Target) _originalColor = Target->color;
}

void PulseImageColor::Update() {
    if (!Target) return;
    // Each direction takes half of PulseTime: with PulseTime 1, a 0.02 s frame steps 0.04. A
    // PulseTime of zero or less flips ends every frame.
    const float step = PulseTime > 0 ? Time::deltaTime() / (PulseTime * 0.5f) : 1.0f;
    const float end = _animDirection > 0 ? 1.0f : 0.0f;
    _animValue = Mathf::MoveTowards(_animValue, end, step);
    if (_animValue == end) _animDirection = -_animDirection;
    const float t = Mathf::Clamp01(LerpCurve.Evaluate(_animValue));
    const Color& a = _originalColor;
    Target->color = Color(a.r + (Color2.r - a.r) * t, a.g + (Color2.g - a.g) * t, a.b + (Color2.b - a.b) * t,
                          a.a + (Color2.a - a.a) * t);
}
