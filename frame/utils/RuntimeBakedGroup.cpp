/*
 * Builds a child object that draws the listed meshes as one. Bake sets up the child and its
 * components first, then walks the sources, recording each mesh and retiring its source, and
 * combines them at the end. IsBaked turns true only when the combined mesh has been assigned.
 */
#include "frame/utils/RuntimeBakedGroup.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

void RuntimeBakedGroup::Bake() {
    if (BakeList.empty()) return;
    auto* baked = SceneObject::Create("baked_" + gameObject()->name, transform());
    // The vertices are combined in world space, so the child needs a world position of zero and no
    // rotation; another pose would be applied on top of them.
    baked->transform()->SetPosition({});
    baked->transform()->SetRotation(Quaternion::identity());
    MeshCollider* collider = AddCollider ? baked->AddComponent<MeshCollider>() : nullptr;
    auto* filter = baked->AddComponent<MeshFilter>();
    auto* renderer = baked->AddComponent<MeshRenderer>();
    renderer->shadowCastingMode = ShadowCast;
    renderer->receiveShadows = ShadowReceive;
    // The first source's material is used for the whole mesh, so the list should hold sources that
    // share it.
    if (MeshFilter* first = BakeList.front().Get())
        if (auto* r = first->gameObject()->GetComponent<Renderer>()) renderer->SetSharedMaterial(r->sharedMaterial());

    std::vector<CombineInstance> combine;
    bool failed = false;
    for (const Ref<MeshFilter>& ref : BakeList) {
        MeshFilter* source = ref.Get();
        if (!source) continue;
        SceneObject* sourceObject = source->gameObject();
        if (!source->sharedMesh || !source->sharedMesh->isReadable) {
            Log::Error("Cannot Read: " + sourceObject->name, sourceObject);
            failed = true;
            continue;
        }
        // The mesh and matrix are recorded before the source is hidden or destroyed, because
        // combining waits until the loop is over.
        combine.push_back({source->sharedMesh, source->transform()->localToWorldMatrix()});
        Renderer* sourceRenderer = sourceObject->GetComponent<Renderer>();
        if (DeleteSources) {
            if (SourcesAs == ActionWithTypes::Object) {
                Destroy(sourceObject);
            } else {
                // Renderer mode removes only the drawing components and keeps the object, with its
                // children and other components.
                if (sourceRenderer) Destroy(sourceRenderer);
                Destroy(source);
            }
        } else if (SourcesAs == ActionWithTypes::Object) {
            sourceObject->SetActive(false);
        } else if (sourceRenderer) {
            sourceRenderer->SetEnabled(false);
        }
    }
    if (failed) return;

    auto mesh = std::make_shared<Mesh>();
    mesh->name = baked->name;
    mesh->CombineMeshes(combine);
    filter->sharedMesh = mesh;
    if (collider) {
        std::vector<int> triangles(mesh->triangles().begin(), mesh->triangles().end());
        collider->SetMesh(mesh->vertices(), std::move(triangles));
    }
    _isBaked = true;
}
