/*
 * Covers a share of the remaining gap each frame: with Damping 5, a 0.02 second frame covers a
 * tenth.
 */
#include "actors/player/PlayerAim.h"

#include "platform/core/Time.h"

void PlayerAim::LateUpdate() {
    Transform* target = CurrentTarget.Get();
    Transform* look = PlayerLookAt.Get();
    if (!target || !look) return;
    look->SetPosition(Vector3::Lerp(look->position(), target->position(), Mathf::Clamp01(Damping * Time::deltaTime())));
}
