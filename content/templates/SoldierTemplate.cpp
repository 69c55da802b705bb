// The humanoid soldier and its rifle: the whole rig on a named skeleton.
#include <string>

#include "characters/FingerPose.h"
#include "characters/FingerPoser.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidBodyPart.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidLookOutController.h"
#include "characters/HumanoidMotionNav.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Inventory.h"
#include "characters/ItemConnectPoint.h"
#include "characters/WeaponLayersConfigSO.h"
#include "characters/WeaponLayersHandler.h"
#include "content/templates/SoldierHealth.h"
#include "content/templates/TemplateRifle.h"
#include "platform/animation/Animation.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/core/Scene.h"

namespace {
// Places the bone relative to its parent, so a bone's height is the sum of the offsets up the
// chain. Returning the transform lets the next bone hang from this one.
Transform* Bone(const std::string& name, Transform* parent, Vector3 local) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    return o->transform();
}

// Bone names carry the joint number and the side, such as palm.01.L or f_index.03.R. The four palm
// bones stand side by side, at x -0.02, 0, 0.02 and 0.04, with nothing parented to them.
void FingerBones(Transform* hand, const std::string& side) {
    for (int i = 1; i <= 4; ++i) {
        Transform* palm = Bone("palm.0" + std::to_string(i) + "." + side, hand, {0.02f * (i - 2), 0, 0.04f});
        (void)palm;
    }
    for (const char* finger : {"thumb", "f_index", "f_middle", "f_ring", "f_pinky"}) {
        Transform* parent = hand;
        // Each joint becomes the parent of the next, 0.025 further along z, so the third lies
        // 0.075 from the hand. The parent starts again at the hand for every finger; without that
        // the fingers would form one long chain.
        for (int i = 1; i <= 3; ++i) parent = Bone(std::string(finger) + ".0" + std::to_string(i) + "." + side, parent, {0, 0, 0.025f});
    }
}

// Leaves the collider on its default layer. The loop over all colliders in BuildSoldier moves it,
// so a new part has to be added before that loop.
void BodyPart(Transform* bone, HumanoidBodyPart::PartTypes type, float radius) {
    auto* c = bone->gameObject()->AddComponent<SphereCollider>();
    c->radius = radius;
    bone->gameObject()->AddComponent<HumanoidBodyPart>()->PartType = type;
}

SceneObject* BuildRifle(Transform* parent) {
    auto* root = SceneObject::Create("Rifle", parent);
    auto* rifle = root->AddComponent<TemplateRifle>();
    rifle->Key = "Weapon_UMP";
    rifle->Type = Weapon::WeaponType::Rifle;
    rifle->SetBulletMax(30);
    rifle->SetBullets(30);
    // The points lie along local z: right hand at the origin, left hand 0.3 ahead, shoot point 0.6
    // ahead and slightly raised. As children of the root they move with the rifle.
    Transform* shoot = Bone("ShootPoint", root->transform(), {0, 0.05f, 0.6f});
    Transform* right = Bone("RightHandPoint", root->transform(), {0, 0, 0});
    Transform* left = Bone("LeftHandPoint", root->transform(), {0, 0, 0.3f});
    Bone("ConnectPoint", root->transform(), {0, 0, 0.1f})->gameObject()->AddComponent<ItemConnectPoint>();
    rifle->SetShootPoint(shoot);
    rifle->SetRightHandPoint(right);
    rifle->SetLeftHandPoint(left);
    auto* box = root->AddComponent<BoxCollider>();
    box->size = {0.05f, 0.1f, 0.7f};
    root->layer = LayerMask::IgnoreRaycastLayer;
    // Kinematic, so the rifle goes where its parent carries it instead of falling or being pushed
    // by contacts.
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return root;
}

// Adds the root components first, then the skeleton, the animator object and the attachment
// points, and connects them at the end, when every object a reference needs exists. The soldier
// comes out without a rifle; BuildRifle is registered as a template of its own.
SceneObject* BuildSoldier(Transform* parent) {
    auto* root = SceneObject::Create("Soldier", parent);
    auto* hub = root->AddComponent<Humanoid>();
    hub->ID = "Soldier";
    auto* agent = root->AddComponent<NavAgent>();
    agent->speed = 3.5f;
    agent->acceleration = 20;
    agent->radius = 0.3f;
    auto* motion = root->AddComponent<HumanoidMotionNav>();
    auto* input = root->AddComponent<HumanoidInput>();
    auto* health = root->AddComponent<SoldierHealth>();
    auto* look = root->AddComponent<HumanoidLookOutController>();
    auto* combat = root->AddComponent<HumanoidCombatController>();
    auto* weapons = root->AddComponent<HumanoidWeaponsController>();
    auto* equip = root->AddComponent<HumanoidEquipController>();
    auto* inventory = root->AddComponent<Inventory>();

    // Skeleton: the model's animator object carries the animator and the IK.
    auto* model = SceneObject::Create("Model", root->transform());
    // Heights add up from the hips at 1.0: chest 1.45, head 1.7, and feet at 1.0 - 0.05 - 0.45 -
    // 0.45 = 0.05. The arms reach forward, which puts the hands at 1.45 + 0.05 - 0.1 = 1.4 high
    // and 0.5 ahead.
    Transform* hips = Bone("hips", model->transform(), {0, 1.0f, 0});
    Transform* spine = Bone("spine", hips, {0, 0.15f, 0});
    Transform* spine1 = Bone("spine.001", spine, {0, 0.15f, 0});
    Transform* chest = Bone("chest", spine1, {0, 0.15f, 0});
    Transform* head = Bone("head", chest, {0, 0.25f, 0});
    Transform* shoulderR = Bone("upper_arm.R", chest, {0.2f, 0.05f, 0});
    Transform* forearmR = Bone("forearm.R", shoulderR, {0, -0.1f, 0.25f});
    Transform* handR = Bone("hand.R", forearmR, {0, 0, 0.25f});
    Transform* shoulderL = Bone("upper_arm.L", chest, {-0.2f, 0.05f, 0});
    Transform* forearmL = Bone("forearm.L", shoulderL, {0, -0.1f, 0.25f});
    Transform* handL = Bone("hand.L", forearmL, {0, 0, 0.25f});
    Transform* thighL = Bone("thigh.L", hips, {-0.1f, -0.05f, 0});
    Transform* shinL = Bone("shin.L", thighL, {0, -0.45f, 0});
    Transform* footL = Bone("foot.L", shinL, {0, -0.45f, 0});
    Transform* thighR = Bone("thigh.R", hips, {0.1f, -0.05f, 0});
    Transform* shinR = Bone("shin.R", thighR, {0, -0.45f, 0});
    Transform* footR = Bone("foot.R", shinR, {0, -0.45f, 0});
    FingerBones(handL, "L");
    FingerBones(handR, "R");

    auto* animator = model->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("Humanoid"));
    for (Transform* b : {hips, spine, spine1, chest}) animator->AddPoseBone(b);
    animator->SetGoalBone(AvatarIKGoal::LeftFoot, footL);
    animator->SetGoalBone(AvatarIKGoal::RightFoot, footR);
    animator->SetGoalBone(AvatarIKGoal::LeftHand, handL);
    animator->SetGoalBone(AvatarIKGoal::RightHand, handR);
    auto* ik = model->AddComponent<HumanoidIK>();
    auto* layers = model->AddComponent<WeaponLayersHandler>();
    layers->Config = Resources::Load<WeaponLayersConfigSO>("Characters/WeaponLayersConfig");
    model->AddComponent<AnimatorEventsListener>();
    auto* animation = model->AddComponent<HumanoidAnimation>();
    animation->GetAnimator = animator;

    // Ragdoll parts, the head tagged.
    BodyPart(hips, HumanoidBodyPart::Body, 0.15f);
    BodyPart(chest, HumanoidBodyPart::Body, 0.2f);
    BodyPart(head, HumanoidBodyPart::Head, 0.12f);
    head->gameObject()->tag = "Head";
    // The forearm stands for the hand and the shin for the leg; upper arms, thighs, hands and feet
    // get no collider of their own.
    for (Transform* t : {forearmL, forearmR}) BodyPart(t, HumanoidBodyPart::Hand, 0.06f);
    for (Transform* t : {shinL, shinR}) BodyPart(t, HumanoidBodyPart::Leg, 0.08f);
    for (auto* c : root->GetComponentsInChildren<Collider>(true)) c->gameObject()->layer = LayerMask::IgnoreRaycastLayer;

    // Hand points, aim point, release points, foot cast point.
    Transform* weaponR = Bone("WeaponPointRight", handR, {0, 0, 0.05f});
    Transform* weaponL = Bone("WeaponPointLeft", handL, {0, 0, 0.05f});
    Transform* heavy = Bone("HeavyWeaponPoint", handR, {0, 0, 0.1f});
    Transform* reloadPoint = Bone("ReloadHandPoint", handL, {0, 0, 0.02f});
    // Hangs from the root, 10 units ahead at a height of 1.5, so it turns with the soldier but
    // does not swing with the animated bones.
    Transform* lookAt = Bone("LookAtPoint", root->transform(), {0, 1.5f, 10});
    ik->LookAtPoint = lookAt;
    // The hand targets are children of the root, not of the hands: a target that moved with the
    // bone it is meant to pull would run away from it.
    ik->LeftHandPoint = Bone("LeftHandIK", root->transform(), {-0.2f, 1.3f, 0.5f});
    ik->RightHandPoint = Bone("RightHandIK", root->transform(), {0.2f, 1.3f, 0.3f});
    ik->ThrowingLUp = Bone("ThrowingLUp", root->transform(), {-0.5f, 1.7f, 0.3f});
    ik->ThrowingRUp = Bone("ThrowingRUp", root->transform(), {0.5f, 1.7f, 0.3f});
    ik->ThrowingLSit = Bone("ThrowingLSit", root->transform(), {-0.5f, 1.1f, 0.3f});
    ik->ThrowingRSit = Bone("ThrowingRSit", root->transform(), {0.5f, 1.1f, 0.3f});
    ik->FootCastPoint = Bone("FootCastPoint", root->transform(), {0, 1.0f, 0});
    ik->Aim = std::make_unique<AimIk>();
    // Listed from the lowest bone up, each with full weight. The hips stay out, so bending the
    // torso to aim leaves the legs alone.
    for (Transform* b : {spine, spine1, chest}) ik->Aim->bones.push_back({b, 1});
    // No aim bending until something raises the weight.
    ik->Aim->weight = 0;
    auto* defaultPoseL = Bone("DefaultPose.L", handL, {})->gameObject()->AddComponent<FingerPose>();
    auto* defaultPoseR = Bone("DefaultPose.R", handR, {})->gameObject()->AddComponent<FingerPose>();
    auto* poserL = handL->gameObject()->AddComponent<FingerPoser>();
    auto* poserR = handR->gameObject()->AddComponent<FingerPoser>();
    poserL->FillBlenderBonesL();
    poserR->FillBlenderBonesR();
    poserL->DefaultPose = defaultPoseL;
    poserR->DefaultPose = defaultPoseR;
    ik->FingerPoserLeft = poserL;
    ik->FingerPoserRight = poserR;

    hub->Motion = motion;
    hub->Animation = animation;
    hub->IK = ik;
    hub->Input = input;
    hub->_iHealth = health;
    hub->CombatController = combat;
    hub->WeaponController = weapons;
    hub->EquipController = equip;
    // Links run both ways: the hub points to its parts and the parts point back through Owner, so
    // a replaced component needs both ends set. The look-out controller is the exception, since
    // only the combat controller is given it here.
    motion->Owner = hub;
    motion->Agent = agent;
    look->Owner = hub;
    combat->Owner = hub;
    combat->LookOut = look;
    weapons->Owner = hub;
    weapons->WeaponPointLeft = weaponL;
    weapons->WeaponPointRight = weaponR;
    weapons->HeavyWeaponPoint = heavy;
    weapons->ReloadHandPoint = reloadPoint;
    equip->Owner = hub;
    equip->Inventory = inventory;
    inventory->Target = hub;
    // Slots: two guns (back, hip), two throwables (belt).
    inventory->Slots = {{nullptr, Bone("Slot.Back", chest, {0, 0, -0.2f})},
                        {nullptr, Bone("Slot.Hip", hips, {0.2f, 0, 0})},
                        {nullptr, Bone("Slot.BeltL", hips, {-0.15f, 0, 0.1f})},
                        {nullptr, Bone("Slot.BeltR", hips, {0.15f, 0, 0.1f})}};
    return root;
}

// Static construction registers both builders under the names their root objects get.
const TemplateRegistration s_soldier("Soldier", "6c1d0a9e-5f1b-4f35-9a57-1c2e8e3b7d01", &BuildSoldier);
const TemplateRegistration s_rifle("Rifle", "0f9e2d4a-8b3c-4c1e-a6d2-7e5b9c3a1f02", &BuildRifle);
}  // namespace
