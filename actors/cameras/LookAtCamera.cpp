#include "actors/cameras/LookAtCamera.h"

void LookAtCamera::Start() {
    if (SceneObject* camera = FindWithTag("MainCamera")) _camera = camera->transform();
}

void LookAtCamera::Update() {
    Transform* camera = _camera.Get();
    if (!camera) return;
    Transform* self = transform();
    if (!XAxis) {
        const Vector3 away = self->position() - camera->position();
        if (away.sqrMagnitude() > 0) self->SetRotation(Quaternion::LookRotation(away));
        return;
    }
    const Vector3 toCamera = camera->position() - self->position();
    const float pitch = toCamera.sqrMagnitude() > 0 ? Quaternion::LookRotation(toCamera).eulerAngles().x : 0;
    Vector3 flat = camera->forward();
    flat.y = 0;
    flat = flat.magnitude() < 0.00001f ? Vector3::zero() : flat.normalized();
    const float yaw = Vector3::Angle(flat, Vector3::forward());
    self->SetEulerAngles({-pitch, -yaw, self->eulerAngles().z});
}
