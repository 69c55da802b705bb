/*
 * Assembles a character's rig in steps that reuse what is already there, and checks the outcome of
 * those steps separately. BuildAll first finds the rig hub and the bones, because the head and
 * spine steps depend on them, then adds components, ragdoll, materials and the instantiated
 * extras. The *Instanced references remember which extras were placed, so a second run makes no
 * second copy. Problems changes nothing and gathers the failed checks as text.
 */
#include "characters/builder/HumanoidBodyConfigurator.h"

#include "actors/enemies/HeadshotHandler.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/enemies/SimpleBotSounds.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidBodyPart.h"
#include "characters/HumanoidIK.h"
#include "characters/WeaponLayersConfigSO.h"
#include "characters/WeaponLayersHandler.h"
#include "characters/builder/HumanoidContract.h"
#include "combat/damage/RagdollDeath.h"
#include "platform/animation/AnimatorValidator.h"
#include "platform/core/Log.h"

namespace {
// Depth first with the parent ahead of its children; the root itself is included.
void CollectAll(Transform* t, std::vector<Transform*>& out) {
    out.push_back(t);
    for (Transform* c : t->children()) CollectAll(c, out);
}
}  // namespace

void HumanoidBodyConfigurator::OnValidate() {
    // A humanoid that was assigned by hand is kept.
    if (!TargetHumanoid) TargetHumanoid = gameObject()->GetComponentInParent<Humanoid>(true);
}

void HumanoidBodyConfigurator::TryAutoFillMixamoBones() {
    std::vector<Transform*> all;
    CollectAll(transform(), all);
    // The last match wins, as when the hierarchy is walked in order.
    for (Transform* t : all) {
        // Names must match exactly, prefix included; a bone that is not found keeps its earlier
        // reference. The spine numbers shift by one: "mixamorig:Spine" fills Spine1 and
        // "mixamorig:Spine2" fills Spine3.
        const std::string& n = t->gameObject()->name;
        if (n == "mixamorig:Head") Head = t;
        else if (n == "mixamorig:Spine") Spine1 = t;
        else if (n == "mixamorig:Spine1") Spine2 = t;
        else if (n == "mixamorig:Spine2") Spine3 = t;
        else if (n == "mixamorig:LeftHand") LeftHand = t;
        else if (n == "mixamorig:RightHand") RightHand = t;
    }
}

bool HumanoidBodyConfigurator::IsBaseFieldReady() const {
    return AnimatorController && WeaponLayersConfig && Head && LeftHand && RightHand && Spine1 && Spine2 && Spine3;
}

void HumanoidBodyConfigurator::Create() {
    Animator* animator = TryAddComponent<Animator>();
    // With root motion off, animation clips do not move the model through the scene.
    animator->applyRootMotion = false;
    animator->SetController(AnimatorController);
    TryAddComponent<HumanoidIK>();
    TryAddComponent<WeaponLayersHandler>()->Config = WeaponLayersConfig;
    TryAddComponent<RagdollDeath>();
    Log::Error("Set RagdollDeath Config!", gameObject());
    TryAddComponent<AnimatorEventsListener>();
}

bool HumanoidBodyConfigurator::IsCreated() const {
    return GetComponent<HumanoidIK>() && GetComponent<WeaponLayersHandler>() && GetComponent<RagdollDeath>();
}

void HumanoidBodyConfigurator::RagdollDeathConfigurate() {
    // Reuses the component Create() added, or adds one, so this step can also run by itself.
    RagdollDeath* ragdoll = TryAddComponent<RagdollDeath>();
    ragdoll->GetRigidbodies();
    ragdoll->FixJoints();
    ragdoll->FixRigidbodies();
    ragdoll->AddBodyParts();
}

// Judged by the main part alone: it must exist, be kinematic and carry a HumanoidBodyPart.
bool HumanoidBodyConfigurator::IsRagdollReady() const {
    const RagdollDeath* ragdoll = GetComponent<RagdollDeath>();
    const Rigidbody* main = ragdoll ? ragdoll->MainPart.Get() : nullptr;
    return main && main->isKinematic() && main->GetComponent<HumanoidBodyPart>();
}

void HumanoidBodyConfigurator::SetPhysicsMaterial() {
    // Replaces the material on the colliders of the whole model, including those on inactive
    // objects. A null PhysicMat clears them.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->sharedMaterial = PhysicMat;
}

bool HumanoidBodyConfigurator::IsPhysicsMaterialSet() const {
    const RagdollDeath* ragdoll = GetComponent<RagdollDeath>();
    const Rigidbody* main = ragdoll ? ragdoll->MainPart.Get() : nullptr;
    const Collider* collider = main ? main->GetComponent<Collider>() : nullptr;
    // PhysicMat is tested by itself because a collider without a material would otherwise equal a
    // null PhysicMat and count as done.
    return collider && PhysicMat && collider->sharedMaterial == PhysicMat;
}

void HumanoidBodyConfigurator::AddHeadshot() {
    if (!Head) {
        Log::Error("HumanoidBodyConfigurator: no Head bone for the head-shot handler", gameObject());
        return;
    }
    TryAddComponent<HeadshotHandler>(Head->gameObject());
    // The part type is written to an existing component too, so a head that was tagged as another
    // part is corrected.
    TryAddComponent<HumanoidBodyPart>(Head->gameObject())->PartType = HumanoidBodyPart::Head;
}

bool HumanoidBodyConfigurator::IsHeadshotReady() const {
    if (!Head) return false;
    const auto* part = Head->GetComponent<HumanoidBodyPart>();
    return part && part->PartType == HumanoidBodyPart::Head && Head->GetComponent<HeadshotHandler>();
}

void HumanoidBodyConfigurator::CreateSpineShootPoints() {
    // Spine3 is the parent of the points, so nothing is placed until that bone is known. The first
    // test prevents a second set.
    if (SpineShootPointsInstanced || !SpineShootPoints || !Spine3) return;
    if (SceneObject* o = Instantiate(*SpineShootPoints, Spine3.Get())) SpineShootPointsInstanced = o->transform();
}

bool HumanoidBodyConfigurator::IsSpineShootPointsReady() const { return static_cast<bool>(SpineShootPointsInstanced); }

void HumanoidBodyConfigurator::CreateBodyFire() {
    // The effect becomes a sibling of the model, so a model without a parent gets none.
    Transform* parent = transform()->parent();
    if (BodyFireInstanced || !BodyFire || !parent) return;
    if (SceneObject* o = Instantiate(*BodyFire, parent)) BodyFireInstanced = o->transform();
}

bool HumanoidBodyConfigurator::IsBodyFireReady() const { return transform()->parent() && BodyFireInstanced; }

void HumanoidBodyConfigurator::AddSoundsModule() {
    Transform* parent = transform()->parent();
    if (SoundsModuleInstanced || !SoundsModule || !parent) return;
    SceneObject* o = Instantiate(*SoundsModule, parent);
    SimpleBotSounds* sounds = o ? o->GetComponentInChildren<SimpleBotSounds>(true) : nullptr;
    // The reference stays empty unless a SimpleBotSounds was found, so IsSoundsModuleReady keeps
    // reporting the step as open.
    if (!sounds) return;
    SoundsModuleInstanced = sounds;
    // A bot already set in the template is kept. Otherwise the search starts at the model's
    // parent, so the bot may sit on the parent or anywhere below it.
    if (!sounds->TargetBot) sounds->TargetBot = parent->gameObject()->GetComponentInChildren<SimpleBot>(true);
}

bool HumanoidBodyConfigurator::IsSoundsModuleReady() const {
    return transform()->parent() && SoundsModuleInstanced && SoundsModuleInstanced->TargetBot;
}

void HumanoidBodyConfigurator::BuildAll() {
    OnValidate();
    // Has to run before AddHeadshot and CreateSpineShootPoints, which need Head and Spine3 and do
    // nothing to the model without them.
    TryAutoFillMixamoBones();
    Create();
    RagdollDeathConfigurate();
    SetPhysicsMaterial();
    AddHeadshot();
    CreateSpineShootPoints();
    CreateBodyFire();
    AddSoundsModule();
}

std::vector<std::string> HumanoidBodyConfigurator::Problems() const {
    std::vector<std::string> out;
    if (!TargetHumanoid) out.push_back("no Humanoid above the model");
    if (!IsBaseFieldReady()) out.push_back("bones, controller or weapon layer configuration missing");
    if (!IsCreated()) out.push_back("HumanoidIK, WeaponLayersHandler or RagdollDeath missing");
    if (!IsRagdollReady()) out.push_back("ragdoll main part missing, not kinematic or without a HumanoidBodyPart");
    if (!IsPhysicsMaterialSet()) out.push_back("the main part's collider lacks the physic material");
    if (!IsHeadshotReady()) out.push_back("the head lacks its Head body part or HeadshotHandler");
    // These extras are optional: with no template assigned, an unplaced one is not a problem. The
    // same holds for the fire and the sounds.
    if (SpineShootPoints && !IsSpineShootPointsReady()) out.push_back("spine shoot points not placed");
    if (BodyFire && !IsBodyFireReady()) out.push_back("body fire not placed");
    if (SoundsModule && !IsSoundsModuleReady()) out.push_back("sounds module not placed or without its soldier");
    // The contract can only be compared with an installed controller, so without one a single line
    // replaces the list of gaps.
    const Animator* animator = GetComponent<Animator>();
    if (!animator || !animator->runtimeAnimatorController()) {
        out.push_back("no animator controller installed");
    } else {
        for (std::string& gap : AnimatorValidator::Check(*animator->runtimeAnimatorController(), HumanoidAnimatorContract()))
            out.push_back("controller: " + gap);
    }
    return out;
}
