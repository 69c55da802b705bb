#pragma once
// A hand's finger pose kept as data: the local pose of each bone, taken from a posed hand and written back
// onto one, so a grip posed once can be given to many weapons.
#include <vector>

#include "characters/FingerPose.h"
#include "platform/core/Assets.h"

class FingerPoseDataSO : public DataAsset {
public:
    struct FingerTransform {
        Vector3 Position;     // local
        Quaternion Rotation;  // local
    };
    std::vector<FingerTransform> PalmBones, Thumb, Index, Middle, Ring, Pinky;

    void SetFromPose(const FingerPose& pose);
    void SetToPose(FingerPose& pose) const;
    // {"PalmBones": [{"Position": [x, y, z], "Rotation": [x, y, z, w]}, ...], "Thumb": [...], ...}
    void Read(const Json& json) override;
};
