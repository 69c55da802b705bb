/*
 * Moves an open value between 0 and 1 each frame and poses the door from it, so a door reversed
 * halfway turns back from where it is.
 */
#include "actors/vehicles/OpenableDoor.h"

#include "frame/console/DevelopmentBuild.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"

void OpenableDoor::Awake() {
    // The pose at this moment counts as closed, even if the door starts open.
    if (Door) _originalRotation = Door->localEulerAngles();
    _openValue = _isOpen ? 1.0f : 0.0f;
}

void OpenableDoor::Update() {
    Transform* door = Door.Get();
    if (!door) return;
    // A developer swings the door from the keyboard; a shipped build has no such key.
    if (DevelopmentBuild::IsOn && Input::GetKeyDown(KeyCode::D)) _isOpen = !_isOpen;
    const float time = _isOpen ? OpenTime : CloseTime;
    // With a time of 2 seconds, a 0.5 second frame adds a quarter; a time of zero swings it at
    // once.
    const float step = time > 0 ? Time::deltaTime() / time : 1.0f;
    _openValue = Mathf::MoveTowards(_openValue, _isOpen ? 1.0f : 0.0f, step);
    const float shown = Mathf::Clamp01(UseOpenCurve ? OpenCurve.Evaluate(_openValue) : _openValue);
    Vector3 open = _originalRotation;
    (Axis == AxisType::X ? open.x : Axis == AxisType::Y ? open.y : open.z) += OpenAngle;
    door->SetLocalEulerAngles(_originalRotation + (open - _originalRotation) * shown);
}
