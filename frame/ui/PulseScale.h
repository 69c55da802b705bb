#pragma once
// Pulses a transform's scale between its own scale and ScaleMultiplier times it, along a curve.
#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class PulseScale : public SceneComponent {
public:
    Ref<Transform> Target;
    Curve PulseCurve = Curve::Linear(0, 0, 1, 1);
    float PulseSpeed = 1;
    float ScaleMultiplier = 1;
    bool ResetOnEnable = true;
    float t = 0;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    Vector3 _defaultScale{1, 1, 1};
};
