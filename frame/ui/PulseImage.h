#pragma once
// Cycles an image from Color1 to Color2 along a curve, restarting every 1 / PulseSpeed seconds.
#include "platform/core/Assets.h"
#include "platform/ui/Ui.h"

class PulseImage : public SceneComponent {
public:
    Ref<Image> Selection;
    Curve LerpCurve = Curve::Linear(0, 0, 1, 1);
    Color Color1 = Color::white();
    Color Color2 = Color::white();
    float PulseSpeed = 1;
    float t = 0;
    void Awake() override;
    void Update() override;
};
