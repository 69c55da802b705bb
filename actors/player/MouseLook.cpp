/*
 * Does nothing unless the right button is held; then it first places the look-at point and after
 * that turns the object.
 */
#include "actors/player/MouseLook.h"

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/core/Screen.h"
#include "platform/ui/Input.h"

// k is the whole-turn shift that brings the range nearest to the angle. For 290 against -60..60, k
// is 360, the range becomes 300..420 and the result is 300, the same direction as -60.
float MouseLook::ClampAngle(float angle, float min, float max) {
    const float k = std::floor((angle - ((min + max) / 2 - 180)) / 360) * 360;
    return Mathf::Clamp(angle, k + min, k + max);
}

void MouseLook::Update() {
    if (!Input::GetMouseButton(1)) return;
    if (Camera* camera = Camera::main(); camera && PlayerLookat) {
        const Ray ray = camera->ScreenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f, 0});
        RaycastHit hit;
        PlayerLookat->SetPosition(Physics::Raycast(ray, hit, Physics::Unlimited, LayerMask::DefaultRaycastLayers)
                                      ? hit.point
                                      : ray.GetPoint(100));
    }
    // Starts from the transform's angles each frame, so values written to rotationX or rotationY
    // from outside are lost.
    const Vector3 euler = transform()->localEulerAngles();
    rotationY = euler.y + Input::GetAxis("Mouse X") * Sensitivity;
    rotationX = euler.x - Input::GetAxis("Mouse Y") * Sensitivity;
    rotationY = ClampAngle(rotationY, HorizontalRange.x, HorizontalRange.y);
    rotationX = ClampAngle(rotationX, VerticalRange.x, VerticalRange.y);
    transform()->SetLocalEulerAngles({rotationX, rotationY, 0});
}
