/*
 * Points a skin's bones at the same-named transforms of another skeleton. FillBones gathers the
 * tree below the new root and passes it to FillBonesCustom, which does the matching.
 * PlaceInstantiante first builds a new renderer from the template and then takes the same path.
 */
#include "frame/utils/SkinnedMeshPlacer.h"

#include "platform/render/Rendering.h"

namespace {
void Collect(Transform* t, bool includeInactive, std::vector<Ref<Transform>>& out) {
    // Stopping here leaves out the whole branch below an inactive transform.
    if (!includeInactive && !t->gameObject()->activeInHierarchy()) return;
    // Parents are listed before their children, and this order decides which of several equal
    // names comes last and wins.
    out.push_back(t);
    for (Transform* c : t->children()) Collect(c, includeInactive, out);
}

Transform* LastNamed(const std::vector<Ref<Transform>>& list, const std::string& name) {
    Transform* found = nullptr;
    for (const auto& t : list)
        if (t && t->gameObject()->name == name) found = t.Get();
    return found;
}
}  // namespace

void SkinnedMeshPlacer::FillBonesCustom(SkinnedMeshRenderer* skin, Transform* rootBone, const std::vector<Ref<Transform>>& existingBones) {
    if (!skin || !rootBone) return;
    // Mesh weights refer to bones by index, so size and order must stay. Hip, Knee, Foot with no
    // match for Knee becomes Hip, empty, Foot.
    std::vector<Ref<Transform>> bones(skin->bones.size());
    for (size_t i = 0; i < skin->bones.size(); ++i)
        if (Transform* b = skin->bones[i].Get()) bones[i] = LastNamed(existingBones, b->gameObject()->name);
    skin->bones = std::move(bones);
    // The root is matched by name too, so it ends up empty if the list has no such transform.
    skin->rootBone = LastNamed(existingBones, rootBone->gameObject()->name);
}

void SkinnedMeshPlacer::FillBones(SkinnedMeshRenderer* skin, Transform* rootBone, bool includeInactive) {
    if (!skin || !rootBone) return;
    std::vector<Ref<Transform>> all;
    Collect(rootBone, includeInactive, all);
    FillBonesCustom(skin, rootBone, all);
}

SkinnedMeshRenderer* SkinnedMeshPlacer::PlaceInstantiante(Transform* parent, const SkinnedMeshRenderer* skin, Transform* rootBone,
                                                           bool includeInactive) {
    if (!skin) return nullptr;
    auto* o = SceneObject::Create(skin->gameObject()->name, parent);
    o->transform()->SetLocalPosition({});
    o->transform()->SetLocalRotation(Quaternion::identity());
    auto* copy = o->AddComponent<SkinnedMeshRenderer>();
    copy->sharedMesh = skin->sharedMesh;
    copy->sharedMaterials = skin->sharedMaterials;
    // The template's bones supply the names that FillBones matches; without them there would be
    // nothing to bind.
    copy->bones = skin->bones;
    copy->shadowCastingMode = skin->shadowCastingMode;
    copy->receiveShadows = skin->receiveShadows;
    copy->rootBone = rootBone;
    FillBones(copy, rootBone, includeInactive);
    return copy;
}
