/*
 * Closes a clamped share of the remaining gap each frame, so movement slows near State without
 * overshooting.
 */
#include "levels/props/GarageDoor.h"

#include "platform/core/Time.h"

void GarageDoor::Update() {
    transform()->SetLocalPosition(Open + (Closed - Open) * Mathf::Clamp01(currentState));
    currentState += (State - currentState) * Mathf::Clamp01(MoveSpeed * Time::deltaTime());
}
