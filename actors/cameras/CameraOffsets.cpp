#include "actors/cameras/CameraOffsets.h"

#include "platform/core/Time.h"

void CameraOffsets::SetOffset(const std::string& offsetName) {
    if (!gameObject()->activeInHierarchy()) return;
    for (const Offset& o : Offsets)
        if (o.Name == offsetName) StartRoutine(ChangeIE());
}

// Counts one second and changes nothing: what a change should do here was never settled.
Routine CameraOffsets::ChangeIE() {
    float t = 0;
    while (t < 1) {
        t += Time::deltaTime();
        co_await Wait::NextFrame();
    }
}
