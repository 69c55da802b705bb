/*
 * Finds the main camera once in Start, then turns this object in each Update; without a camera the
 * rotation stays as it is.
 */
#include "actors/cameras/LookAtCamera.h"

#include "platform/render/Rendering.h"

void LookAtCamera::Start() {
    // The camera list first, not a walk of the scene: labels spawn by the dozen in a battle.
    if (Camera* main = Camera::main())
        _camera = main->transform();
    else if (SceneObject* camera = FindWithTag("MainCamera"))
        _camera = camera->transform();
}

void LookAtCamera::Update() {
    Transform* camera = _camera.Get();
    if (!camera) return;
    Transform* self = transform();
    if (!XAxis) {
        const Vector3 away = self->position() - camera->position();
        // Two objects at the same point give no direction to look along, so the old rotation
        // stays.
        if (away.sqrMagnitude() > 0) self->SetRotation(Quaternion::LookRotation(away));
        return;
    }
    const Vector3 toCamera = camera->position() - self->position();
    // Only the pitch comes from the line to the camera; the yaw below comes from the camera's own
    // forward.
    const float pitch = toCamera.sqrMagnitude() > 0 ? Quaternion::LookRotation(toCamera).eulerAngles().x : 0;
    Vector3 flat = camera->forward();
    flat.y = 0;
    // A camera looking straight up or down has no level heading to normalize.
    flat = flat.magnitude() < 0.00001f ? Vector3::zero() : flat.normalized();
    const float yaw = Vector3::Angle(flat, Vector3::forward());
    self->SetEulerAngles({-pitch, -yaw, self->eulerAngles().z});
}
