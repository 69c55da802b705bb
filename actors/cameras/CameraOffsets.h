#pragma once
// A named list of offsets kept for old scenes; changing to one has no effect on the camera.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class CameraTarget;

class CameraOffsets : public SceneComponent {
public:
    struct Offset {
        std::string Name;
        Vector3 Position, Rotation, ShootPosition;
    };
    Ref<CameraTarget> Target;
    float ChangeDuration = 1;
    std::vector<Offset> Offsets;

    void SetOffset(const std::string& offsetName);

private:
    Routine ChangeIE();
};
