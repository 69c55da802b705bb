/*
 * Eases the body's pitch toward BrakeBodyAngle while the walker is past BrakePathValue and the
 * speed is above 1, and back to level otherwise.
 */
#include "actors/vehicles/BotCarController.h"

#include "platform/core/Time.h"

void BotCarController::Update() {
    Transform* body = Body.Get();
    if (!body) return;
    BezierWalker* walker = Walker.Get();
    const bool braking = walker && walker->NormalizedT() > BrakePathValue && _drive._speed > 1;
    body->SetLocalRotation(Quaternion::Slerp(body->localRotation(), Quaternion::Euler(braking ? BrakeBodyAngle : 0, 0, 0),
                                             Time::deltaTime() * 4));
}
