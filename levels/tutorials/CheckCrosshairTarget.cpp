/*
 * Casts a ray through the middle of the crosshair each frame until it first hits the target.
 */
#include "levels/tutorials/CheckCrosshairTarget.h"

#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

void CheckCrosshairTarget::Update() {
    if (IsComplete || !Crosshair || !Target || !Crosshair->gameObject()->activeInHierarchy()) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Vector3 corners[4];
    Crosshair->GetWorldCorners(corners);
    // The average of two opposite corners is the centre, whatever the pivot; it goes to the camera
    // as screen coordinates.
    const Vector3 screen((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f, 0);
    const Ray ray = camera->ScreenPointToRay(screen);
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit)) return;
    // Another collider in front keeps the step open.
    if (hit.transform != Target.Get()) return;
    OnComplete.Invoke();
    IsComplete = true;
}
