#pragma once
// Turns a shown model with a finger or the mouse: a drag across the whole screen width turns it by
// AnglePerScreenWidth degrees of yaw; vertical drags tilt it within ±80°.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class TouchObjectRotator : public SceneComponent, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<Transform> Target;
    bool X = true, Y = true;
    float AnglePerScreenWidth = 90;
    // Turn only while a press that started on this element is held.
    bool CheckPointerOnUI = false;

    bool IsUserRotating() const { return _isUserRotating; }
    // Pitch in x (within ±180), yaw in y ([0, 360)).
    Vector3 CurrentRotation() const { return _currentRotation; }

    void Awake() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override { _pointerOnUI = true; }
    void OnPointerUp(PointerEventData& e) override { _pointerOnUI = false; }

private:
    void FollowTarget();
    void Rotate(Vector2 delta);

    Vector3 _currentRotation;
    Vector2 _lastPointerPosition;
    bool _pointerOnUI = false;
    bool _isUserRotating = false;
};
