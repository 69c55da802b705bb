#pragma once
// A custom bone list for outfits bound to the skeleton by list (gloves).
#include <vector>

#include "platform/core/Object.h"

class BlenderHumanoidBonesList : public SceneComponent {
public:
    Ref<Transform> RootBone;
    std::vector<Ref<Transform>> Bones;

    // Appends every active transform under RootBone, itself included.
    void FillBones();
};
