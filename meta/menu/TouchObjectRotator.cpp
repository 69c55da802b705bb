/*
 * Turns drags into yaw and pitch of the target. Update gathers this frame's pointer movement, from
 * the first touch if there is one and otherwise from the mouse, and passes it to Rotate. While
 * nothing is dragged, FollowTarget re-reads the target's angles, so a drag continues from wherever
 * other code has turned the model.
 */
#include "meta/menu/TouchObjectRotator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/ui/Input.h"

void TouchObjectRotator::Awake() { FollowTarget(); }

void TouchObjectRotator::FollowTarget() {
    Transform* t = Target.Get();
    if (!t) return;
    _currentRotation = t->eulerAngles();
    // Angles read back lie in [0, 360): a model tilted up by 10° reads 350, which the ±80° clamp must
    // see as -10.
    if (_currentRotation.x > 180) _currentRotation.x -= 360;
}

void TouchObjectRotator::Update() {
    if (CheckPointerOnUI && !_pointerOnUI) {
        _isUserRotating = false;
        FollowTarget();
        return;
    }
    Vector2 delta;
    if (Input::touchCount() > 0) {
        delta = Input::GetTouch(0).deltaPosition;
        _isUserRotating = true;
    } else {
        // Storing the position on the press frame makes the first delta zero; without it the model
        // would jump by the distance from the previous drag.
        if (Input::GetMouseButtonDown(0)) _lastPointerPosition = Input::mousePosition();
        // The release frame still reports the button held; it is no longer a drag.
        if (Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) {
            const Vector2 now = Input::mousePosition();
            delta = now - _lastPointerPosition;
            _lastPointerPosition = now;
            _isUserRotating = true;
        } else {
            _isUserRotating = false;
            FollowTarget();
        }
    }
    Rotate(delta);
}

void TouchObjectRotator::Rotate(Vector2 delta) {
    Transform* t = Target.Get();
    if (!t || delta.x * delta.x + delta.y * delta.y < 1e-10f) return;
    const float width = static_cast<float>(std::max(Screen::width(), 1));
    if (Y) {
        // On a screen 1000 wide with 90 degrees, a drag of 100 to the right takes off 9: yaw 5
        // becomes -4 and wraps to 356.
        float yaw = _currentRotation.y - AnglePerScreenWidth * (delta.x / width);
        if (yaw < 0) yaw += 360;
        if (yaw >= 360) yaw -= 360;
        _currentRotation.y = yaw;
    }
    // Vertical movement is divided by the width too, so equal travel gives equal degrees on both
    // axes.
    if (X) _currentRotation.x = std::clamp(_currentRotation.x + AnglePerScreenWidth * (delta.y / width), -80.0f, 80.0f);
    t->SetRotation(Quaternion::AngleAxis(_currentRotation.y, Vector3::up()) *
                   Quaternion::AngleAxis(_currentRotation.x, Vector3::right()));
}
