#pragma once
// Re-binds a skinned mesh to another skeleton by bone names (outfits on the player's rig).
#include <vector>

#include "platform/core/Object.h"

class SkinnedMeshRenderer;

class SkinnedMeshPlacer {
public:
    static void Place(SkinnedMeshRenderer* skin, Transform* rootBone, bool includeInactive) {
        FillBones(skin, rootBone, includeInactive);
    }
    static void PlaceCustom(SkinnedMeshRenderer* skin, Transform* rootBone, const std::vector<Ref<Transform>>& bones) {
        FillBonesCustom(skin, rootBone, bones);
    }
    // A copy of the template skin under `parent`, bound to the skeleton below `rootBone`.
    static SkinnedMeshRenderer* PlaceInstantiante(Transform* parent, const SkinnedMeshRenderer* skin, Transform* rootBone,
                                                   bool includeInactive);

    // The last transform with a bone's name takes its place; unset bones stay empty.
    static void FillBones(SkinnedMeshRenderer* skin, Transform* rootBone, bool includeInactive);
    static void FillBonesCustom(SkinnedMeshRenderer* skin, Transform* rootBone, const std::vector<Ref<Transform>>& existingBones);
};
