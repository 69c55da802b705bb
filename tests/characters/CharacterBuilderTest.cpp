// The character builder on a bare skeleton, the animation-set swapper and the two test-scene helpers.
#include <memory>
#include <string>
#include <vector>

#include "actors/enemies/HeadshotHandler.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidBodyPart.h"
#include "characters/HumanoidIK.h"
#include "characters/WeaponLayersConfigSO.h"
#include "characters/WeaponLayersHandler.h"
#include "characters/builder/HumanoidBodyConfigurator.h"
#include "characters/builder/HumanoidContract.h"
#include "characters/builder/PlayerAnimatorSwapper.h"
#include "characters/builder/TestObjectRespawner.h"
#include "characters/builder/TestRotation.h"
#include "combat/damage/RagdollDeath.h"
#include "platform/animation/AnimatorValidator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "support/EngineFixture.h"

namespace {
// Creates one bone at an offset from its parent. With body set it also gets a collider and a
// rigidbody, which makes it one of the parts the ragdoll step is expected to collect.
Transform* Bone(const std::string& name, Transform* parent, Vector3 local, bool body = false) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    if (body) {
        o->AddComponent<SphereCollider>()->radius = 0.1f;
        o->AddComponent<Rigidbody>();
    }
    return o->transform();
}

// A character straight from a modelling tool: a hub, and a model with bones, colliders and bodies but none
// of the rig's components. Kept inactive: the builder works on it like an editor, before it ever plays.
struct BareCharacter {
    SceneObject* root = nullptr;
    SceneObject* model = nullptr;
    Transform *hips = nullptr, *head = nullptr, *spine = nullptr, *spine2 = nullptr, *handL = nullptr, *handR = nullptr;
    HumanoidBodyConfigurator* builder = nullptr;

    BareCharacter() {
        root = SceneObject::Create("Recruit");
        root->SetActive(false);
        // The Humanoid sits on the root while the builder sits on the model below it, so the
        // builder has to find its target outside its own object.
        root->AddComponent<Humanoid>();
        model = SceneObject::Create("Model", root->transform());
        // The offsets add up along the chain: hips at 1, the spine bones at 1.15, 1.30 and 1.45,
        // the head at 1.70.
        hips = Bone("mixamorig:Hips", model->transform(), {0, 1, 0}, true);
        spine = Bone("mixamorig:Spine", hips, {0, 0.15f, 0}, true);
        Transform* spine1 = Bone("mixamorig:Spine1", spine, {0, 0.15f, 0});
        spine2 = Bone("mixamorig:Spine2", spine1, {0, 0.15f, 0});
        head = Bone("mixamorig:Head", spine2, {0, 0.25f, 0}, true);
        handL = Bone("mixamorig:LeftHand", spine2, {-0.5f, 0, 0});
        handR = Bone("mixamorig:RightHand", spine2, {0.5f, 0, 0});
        // A second bone of the same name further down the walk wins.
        handR = Bone("mixamorig:RightHand", handR, {0.1f, 0, 0});
        builder = model->AddComponent<HumanoidBodyConfigurator>();
        // These three assets are set by hand; the bones and the target are left for the builder to
        // fill. No ragdoll config is given, which is why a full build logs an error about it.
        builder->AnimatorController = AnimatorController::Load("Humanoid");
        builder->WeaponLayersConfig = Resources::Load<WeaponLayersConfigSO>("Characters/WeaponLayersConfig");
        builder->PhysicMat = std::make_shared<PhysicMaterial>("Flesh");
    }
};

// Matches on a fragment, so a check does not depend on the full wording of a problem.
bool Has(const std::vector<std::string>& problems, const std::string& fragment) {
    for (auto& p : problems)
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}
}  // namespace

using CharacterBuilderTest = EngineTest;

// Goes from a builder with empty fields through one full build, then compares what was found and
// added with the skeleton made above, and finally builds again to show that the steps can be
// repeated.
TEST_F(CharacterBuilderTest, EveryStepBuildsAHumanoidThatPassesTheChecksAndTheAnimatorContract) {
    BareCharacter c;
    HumanoidBodyConfigurator& b = *c.builder;
    EXPECT_FALSE(b.IsBaseFieldReady());
    EXPECT_GE(b.Problems().size(), 5u);

    LogCapture log;
    b.BuildAll();
    // Comparing with an empty list, not just its size, makes a failure print the problems that
    // remain.
    EXPECT_EQ(b.Problems(), std::vector<std::string>{});
    // The missing config is logged as an error but is not among the problems, so the list above is
    // still empty.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Set RagdollDeath Config!"));

    EXPECT_EQ(b.TargetHumanoid.Get(), c.root->GetComponent<Humanoid>());
    EXPECT_EQ(b.Head.Get(), c.head);
    // The builder's numbers run one ahead of the bone names: Spine1 holds mixamorig:Spine and
    // Spine3 holds mixamorig:Spine2.
    EXPECT_EQ(b.Spine1.Get(), c.spine);
    EXPECT_EQ(b.Spine3.Get(), c.spine2);
    EXPECT_EQ(b.RightHand.Get(), c.handR);
    auto* animator = c.model->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->applyRootMotion);
    EXPECT_EQ(AnimatorValidator::Check(*animator->runtimeAnimatorController(), HumanoidAnimatorContract()),
              std::vector<std::string>{});
    EXPECT_NE(c.model->GetComponent<HumanoidIK>(), nullptr);
    EXPECT_EQ(c.model->GetComponent<WeaponLayersHandler>()->Config.Get(), b.WeaponLayersConfig.Get());
    EXPECT_NE(c.model->GetComponent<AnimatorEventsListener>(), nullptr);
    auto* ragdoll = c.model->GetComponent<RagdollDeath>();
    EXPECT_EQ(ragdoll->MainPart->gameObject(), c.hips->gameObject());
    // Hips, spine and head are the bones created with a body; the hands and the two upper spine
    // bones have none.
    EXPECT_EQ(ragdoll->RagdollParts.size(), 3u);
    for (auto& part : ragdoll->RagdollParts) {
        // Kinematic bodies are not moved by forces or gravity, so the built character does not
        // collapse.
        EXPECT_TRUE(part->isKinematic());
        EXPECT_NE(part->GetComponent<HumanoidBodyPart>(), nullptr);
        EXPECT_EQ(part->GetComponent<Collider>()->sharedMaterial, b.PhysicMat);
    }
    EXPECT_EQ(c.head->GetComponent<HumanoidBodyPart>()->PartType, HumanoidBodyPart::Head);
    EXPECT_NE(c.head->GetComponent<HeadshotHandler>(), nullptr);

    // Running the steps again adds nothing twice.
    b.BuildAll();
    EXPECT_EQ(c.model->GetComponents<Animator>().size(), 1u);
    EXPECT_EQ(c.head->gameObject()->GetComponents<HeadshotHandler>().size(), 1u);
}

// Calls single steps in place of the full build, so some parts are there and others are not. The
// problems must name the ragdoll, the material and the controller, and stay silent about what
// Create and AddHeadshot have already added.
TEST_F(CharacterBuilderTest, ChecksNameWhatAModelStillLacks) {
    BareCharacter c;
    HumanoidBodyConfigurator& b = *c.builder;
    b.OnValidate();
    // Fills the bone fields from the skeleton's names; the steps below rely on them, and
    // AddHeadshot needs the head.
    b.TryAutoFillMixamoBones();
    EXPECT_TRUE(b.IsBaseFieldReady());
    // A controller without the rig's states and parameters.
    b.AnimatorController = AnimatorController::FromJsonText(R"({"layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})");
    b.Create();
    b.AddHeadshot();
    auto problems = b.Problems();
    EXPECT_FALSE(Has(problems, "HumanoidIK, WeaponLayersHandler or RagdollDeath missing"));
    EXPECT_TRUE(Has(problems, "ragdoll main part missing"));
    EXPECT_TRUE(Has(problems, "lacks the physic material"));
    EXPECT_FALSE(Has(problems, "the head lacks"));
    EXPECT_TRUE(Has(problems, "controller: "));
    // Taking the IK off shows in the check at once.
    Destroy(c.model->GetComponent<HumanoidIK>());
    // Destruction takes effect at the end of a frame, so the component counts as present until a
    // step has passed.
    Engine::Step();
    EXPECT_FALSE(b.IsCreated());
    // A model without a head bone: the head step says why and does nothing.
    BareCharacter headless;
    LogCapture log;
    // Auto-fill was not called on this builder, so its Head field is still empty although the
    // skeleton has a head.
    headless.builder->AddHeadshot();
    EXPECT_TRUE(log.Contains("no Head bone"));
    EXPECT_TRUE(Has(headless.builder->Problems(), "the head lacks"));
}

namespace {
// Each clip lasts 1 second, so any other length read later must come from an animation set. The
// default state loops, so it is still playing when the sets are swapped.
const char* kCoverController = R"({
  "layers": [{"name": "Base Layer", "defaultState": "CoverHi_CoverL", "states": [
    {"name": "CoverHi_CoverL", "clip": {"length": 1, "loop": true}},
    {"name": "Rifle_Idle", "clip": {"length": 1, "loop": true}},
    {"name": "EquipRifle", "clip": {"length": 1}},
    {"name": "HolsterRifle", "clip": {"length": 1}}]}]})";

// Every clip made here has the same name. The lengths are looked up by the controller's clip
// names, so a swapped-in clip must still be found under the name of the one it replaces.
std::shared_ptr<AnimationClip> Clip(float length) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "From the set";
    c->length = length;
    c->loop = true;
    return c;
}
}  // namespace

TEST_F(CharacterBuilderTest, PKeySwapsToTheNextAnimationSetKeepingStatesAndTimes) {
    auto* o = SceneObject::Create("Player");
    auto* animator = o->AddComponent<Animator>();
    auto base = AnimatorController::FromJsonText(kCoverController, "Cover");
    animator->SetController(base);
    auto* swapper = o->AddComponent<PlayerAnimatorSwapper>();
    // Set 0 stays empty, so it stands for the controller's own clips: all lengths are 1 again once
    // the index returns to it.
    swapper->weapons.resize(3);
    swapper->weapons[1].CoverHi_CoverL = Clip(4);
    swapper->weapons[1].EquipRifle = Clip(2);
    swapper->weapons[1].HolsterRifle = Clip(3);
    swapper->weapons[1].CoverLo_CoverR = Clip(9);  // not in this controller: ignored
    swapper->weapons[2].Rifle_Idle = Clip(5);
    // Lets the swapper start and the state advance, so that a restart after the swap would show as
    // a smaller time.
    Engine::RunFrames(30);
    ASSERT_NE(animator->runtimeAnimatorController(), base) << "wrapped in an override at start";
    // One pair for each of the controller's four clips; the set's CoverLo_CoverR adds none.
    EXPECT_EQ(swapper->overrides().pairs().size(), base->clips.size());
    const float timeBefore = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;

    // Asks the animator for its controller on each call, so it sees the clips in use after the
    // latest swap. The index is used unchecked, so pass only names the controller has.
    auto lengthOf = [&](const char* clip) {
        const auto& c = *animator->runtimeAnimatorController();
        return c.clips[static_cast<size_t>(c.FindClip(clip))].length;
    };
    // The release gets a step of its own, so that the next call counts as a new press and not as a
    // key still held.
    auto pressP = [] {
        Input::SimulateKey(KeyCode::P, true);
        Engine::Step();
        Input::SimulateKey(KeyCode::P, false);
        Engine::Step();
    };
    pressP();
    EXPECT_EQ(swapper->index(), 1);
    EXPECT_EQ(lengthOf("CoverHi_CoverL"), 4);
    EXPECT_EQ(lengthOf("EquipRifle"), 2);
    EXPECT_EQ(lengthOf("HolsterRifle"), 3);
    // Set 1 has no clip for this state, so the controller's own 1 second stays.
    EXPECT_EQ(lengthOf("Rifle_Idle"), 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("CoverHi_CoverL"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 4);
    // The state went on from where it was instead of starting over.
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, timeBefore);

    pressP();
    EXPECT_EQ(swapper->index(), 2);
    EXPECT_EQ(lengthOf("CoverHi_CoverL"), 1) << "a set without that clip gives the controller's own back";
    EXPECT_EQ(lengthOf("Rifle_Idle"), 5);
    pressP();
    // The index goes 0, 1, 2 and then back to 0, as there are three sets.
    EXPECT_EQ(swapper->index(), 0) << "wraps over the sets";
    EXPECT_EQ(lengthOf("Rifle_Idle"), 1);
}

TEST_F(CharacterBuilderTest, RespawnerReplacesItsCopyAndTestRotationCancelsTheParent) {
    // Static, so the template is registered once even if the test is repeated in the same process.
    static const ObjectTemplate* crate =
        TemplateRegistry::Register("Test/Crate", "guid-test-crate", [](Transform* parent) { return SceneObject::Create("Crate", parent); });
    auto* spawner = SceneObject::Create("Spawner")->AddComponent<TestObjectRespawner>();
    spawner->transform()->SetPosition({3, 0, 2});
    spawner->transform()->SetEulerAngles({0, 90, 0});
    spawner->Template = crate;
    // Refs, not plain pointers, because the first copy is destroyed by the second press and a Ref
    // can still be asked whether its object exists.
    std::vector<Ref<SceneObject>> copies;
    for (int i = 0; i < 2; ++i) {
        Input::SimulateKey(KeyCode::R, true);
        Engine::Step();
        Input::SimulateKey(KeyCode::R, false);
        Engine::Step();
        // Taken after the release step, when the respawner already points at the copy made by this
        // press.
        copies.push_back(spawner->_reference);
    }
    EXPECT_FALSE(copies[0]) << "the previous copy is destroyed";
    ASSERT_TRUE(copies[1]);
    EXPECT_LT(Vector3::Distance(copies[1]->transform()->position(), {3, 0, 2}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(copies[1]->transform()->rotation(), Quaternion::Euler({0, 90, 0})), 0.01f);

    auto* parent = SceneObject::Create("Parent");
    parent->transform()->SetEulerAngles({10, 40, 0});
    auto* child = SceneObject::Create("Child", parent->transform());
    auto* target = SceneObject::Create("Target");
    target->transform()->SetEulerAngles({0, -30, 20});
    auto* rotation = child->AddComponent<TestRotation>();
    rotation->Parent = parent->transform();
    rotation->Target = target->transform();
    // One frame lets TestRotation set the child's local rotation from the parent and the target.
    Engine::Step();
    // A world rotation is the parent's times the local one, so with inverse(parent) * target as
    // the local part the parent cancels out and the child faces as the target does.
    EXPECT_LT(Quaternion::Angle(child->transform()->localRotation(),
                                Quaternion::Inverse(parent->transform()->rotation()) * target->transform()->rotation()),
              0.01f);
}
