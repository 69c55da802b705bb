/*
 * Casts a ray from the main camera through the mouse on the frame the button goes down, so one
 * click gives one order.
 */
#include "actors/player/PlayerMotionTest.h"

#include "characters/Humanoid.h"
#include "characters/WayPoint.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Input.h"

void PlayerMotionTest::Update() {
    if (!Input::GetMouseButtonDown(1) || !Player) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    const Vector2 mouse = Input::mousePosition();
    RaycastHit hit;
    // The default layer only, trigger volumes too: way points are often bare triggers.
    if (!Physics::Raycast(camera->ScreenPointToRay({mouse.x, mouse.y, 0}), hit, Physics::Unlimited, 1,
                          QueryTriggerInteraction::Collide))
        return;
    // Only the collider the ray reports is examined, so one standing in front of a way point hides
    // it.
    if (WayPoint* point = hit.collider ? hit.collider->GetComponent<WayPoint>() : nullptr) Player->GoTo(point);
}
