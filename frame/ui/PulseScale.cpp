/*
 * Scales Target from a base scale read once in Start, so Update overwrites a scale set elsewhere
 * later.
 */
#include "frame/ui/PulseScale.h"

#include "platform/core/Time.h"

void PulseScale::OnEnable() {
    if (ResetOnEnable) t = 0;
}

void PulseScale::Start() {
    if (Target) _defaultScale = Target->localScale();
}

void PulseScale::Update() {
    t += Time::deltaTime() * PulseSpeed;
    if (t > 1) t = 0;
    if (!Target) return;
    const float k = Mathf::Clamp01(PulseCurve.Evaluate(t));
    const Vector3 d = _defaultScale;
    // With ScaleMultiplier 1.2 and k 0.5 the result is 1.1 times the base.
    Target->SetLocalScale(d + (d * ScaleMultiplier - d) * k);
}
