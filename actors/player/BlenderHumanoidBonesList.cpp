/*
 * Gathers the transforms under a root bone, adding to whatever the list already holds.
 */
#include "actors/player/BlenderHumanoidBonesList.h"

void BlenderHumanoidBonesList::FillBones() {
    Transform* root = RootBone.Get();
    if (!root) return;
    for (Transform* t : root->gameObject()->GetComponentsInChildren<Transform>(false)) Bones.emplace_back(t);
}
