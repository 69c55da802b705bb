#pragma once
// Sets up a new character model step by step (bones, animator and rig components, ragdoll, physic
// material, head shots, aim points, burning, voice), each step with a check whether it is done. A tool
// for building characters: nothing in a mission calls it. Problems() lists what a model still lacks.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"

class Humanoid;
class SimpleBotSounds;
class WeaponLayersConfigSO;

class HumanoidBodyConfigurator : public SceneComponent {
public:
    Ref<Humanoid> TargetHumanoid;
    std::shared_ptr<PhysicMaterial> PhysicMat;
    std::shared_ptr<const ::AnimatorController> AnimatorController;
    Ref<WeaponLayersConfigSO> WeaponLayersConfig;
    Ref<Transform> Head, LeftHand, RightHand, Spine1, Spine2, Spine3;
    const ObjectTemplate* SpineShootPoints = nullptr;
    Ref<Transform> SpineShootPointsInstanced;
    Ref<SkinnedMeshRenderer> BodyRenderer;
    const ObjectTemplate* BodyFire = nullptr;
    Ref<Transform> BodyFireInstanced;
    const ObjectTemplate* SoundsModule = nullptr;
    Ref<SimpleBotSounds> SoundsModuleInstanced;

    // The rig hub from the parents when none is set.
    void OnValidate();

    void TryAutoFillMixamoBones();
    bool IsBaseFieldReady() const;
    void Create();
    bool IsCreated() const;
    void RagdollDeathConfigurate();
    bool IsRagdollReady() const;
    void SetPhysicsMaterial();
    bool IsPhysicsMaterialSet() const;
    void AddHeadshot();
    bool IsHeadshotReady() const;
    // The aim points go under the upper spine, the burning and the voice beside the model.
    void CreateSpineShootPoints();
    bool IsSpineShootPointsReady() const;
    void CreateBodyFire();
    bool IsBodyFireReady() const;
    void AddSoundsModule();
    bool IsSoundsModuleReady() const;

    // Every step in order.
    void BuildAll();
    // One line per step that is not done, then the installed controller's gaps against the rig's contract.
    std::vector<std::string> Problems() const;

    // The existing component of that kind on the object (this model's when null), else a new one.
    template <class T>
    static T* TryAddComponent(SceneObject* object) {
        if (T* existing = object->GetComponent<T>()) return existing;
        return object->AddComponent<T>();
    }
    template <class T>
    T* TryAddComponent() { return TryAddComponent<T>(gameObject()); }
};
