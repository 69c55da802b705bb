#include "actors/vehicles/OpenableDoor.h"

#include "platform/core/Time.h"

void OpenableDoor::Awake() {
    if (Door) _originalRotation = Door->localEulerAngles();
    _openValue = _isOpen ? 1.0f : 0.0f;
}

void OpenableDoor::Update() {
    Transform* door = Door.Get();
    if (!door) return;
    const float time = _isOpen ? OpenTime : CloseTime;
    const float step = time > 0 ? Time::deltaTime() / time : 1.0f;
    _openValue = Mathf::MoveTowards(_openValue, _isOpen ? 1.0f : 0.0f, step);
    const float shown = Mathf::Clamp01(UseOpenCurve ? OpenCurve.Evaluate(_openValue) : _openValue);
    Vector3 open = _originalRotation;
    (Axis == AxisType::X ? open.x : Axis == AxisType::Y ? open.y : open.z) += OpenAngle;
    door->SetLocalEulerAngles(_originalRotation + (open - _originalRotation) * shown);
}
