#pragma once
// Pulses an image from its own colour to Color2 and back; one full pulse takes PulseTime.
#include "platform/core/Assets.h"
#include "platform/ui/Ui.h"

class PulseImageColor : public SceneComponent {
public:
    Ref<Image> Target;
    Curve LerpCurve = Curve::Linear(0, 0, 1, 1);
    Color Color2 = Color::white();
    float PulseTime = 1;
    void Awake() override;
    void Update() override;

private:
    Color _originalColor;
    float _animValue = 0;
    int _animDirection = 1;
};
