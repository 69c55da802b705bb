/*
 * Snaps the slide to OpenPosition on each shot and moves it back to ClosedPosition over ShotDelay.
 */
#include "combat/weapons/GunShutter.h"

#include <algorithm>

#include "platform/core/Time.h"

void GunShutter::OnShoot() {
    // An unfinished move would go on writing the position against the new one.
    if (shutterMove.IsRunning()) StopRoutine(shutterMove);
    shutterMove = StartRoutine(ShutterMoveIE());
}

Routine GunShutter::ShutterMoveIE() {
    transform()->SetLocalPosition(OpenPosition);
    // A zero interval shuts the slide at once rather than dividing by it.
    if (ShotDelay <= 0) {
        transform()->SetLocalPosition(ClosedPosition);
        co_return;
    }
    for (float f = 0; f < ShotDelay;) {
        // Waits before the first step, so the slide is fully open for a frame. The clamp makes the
        // last step land exactly on ClosedPosition.
        co_await Wait::NextFrame();
        f += Time::deltaTime();
        transform()->SetLocalPosition(Vector3::Lerp(OpenPosition, ClosedPosition, std::clamp(f / ShotDelay, 0.0f, 1.0f)));
    }
}
