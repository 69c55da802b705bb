#pragma once
// A door that swings open and closed about one axis over a set time. In a development build the D key
// toggles it.
#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class OpenableDoor : public SceneComponent {
public:
    enum class AxisType { X = 0, Y = 1, Z = 2 };
    Ref<Transform> Door;
    float OpenTime = 1;
    float CloseTime = 1;
    float OpenAngle = 70;
    AxisType Axis = AxisType::Y;
    bool UseOpenCurve = false;
    Curve OpenCurve;

    void Open() { _isOpen = true; }
    void Close() { _isOpen = false; }
    bool IsOpen() const { return _isOpen; }
    float OpenValue() const { return _openValue; }

    void Awake() override;
    void Update() override;

    bool _isOpen = false;

private:
    float _openValue = 0;
    Vector3 _originalRotation;
};
