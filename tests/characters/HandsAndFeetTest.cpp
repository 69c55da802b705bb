// The fingers' blend toward a grip pose and the pose kept as data; the feet planted on the ground under them.
#include "characters/FingerPose.h"
#include "characters/FingerPoseDataSO.h"
#include "characters/FingerPoser.h"
#include "characters/HumanoidIK.h"
#include "platform/animation/Animation.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {
// A hand skeleton named as the rigs name it, every bone turned by `angle` about x.
Transform* MakeHand(const char* name, float angle) {
    auto* root = SceneObject::Create(name)->transform();
    auto bone = [&](Transform* parent, const std::string& n) {
        auto* t = SceneObject::Create(n, parent)->transform();
        t->SetLocalPosition({0, 0, 0.02f});
        t->SetLocalRotation(Quaternion::Euler(angle, 0, 0));
        return t;
    };
    for (int i = 1; i <= 4; ++i) bone(root, "palm.0" + std::to_string(i) + ".L");
    for (const char* finger : {"thumb", "f_index", "f_middle", "f_ring", "f_pinky"}) {
        Transform* parent = root;
        for (int i = 1; i <= 3; ++i) parent = bone(parent, std::string(finger) + ".0" + std::to_string(i) + ".L");
    }
    return root;
}

float AngleOf(const Ref<Transform>& bone) { return Quaternion::Angle(bone->localRotation(), Quaternion::identity()); }
}  // namespace

class HandsTest : public EngineTest {
protected:
    FingerPoser* poser = nullptr;
    FingerPose* grip = nullptr;
    FingerPose* relaxed = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        CreationBatch batch;
        Transform* hand = MakeHand("hand", 0);
        poser = hand->gameObject()->AddComponent<FingerPoser>();
        poser->FillBlenderBonesL();
        grip = MakeHand("grip", 80)->gameObject()->AddComponent<FingerPose>();
        grip->FillBlenderBonesL();
        grip->Active = true;
        relaxed = MakeHand("relaxed", 20)->gameObject()->AddComponent<FingerPose>();
        relaxed->FillBlenderBonesL();
        relaxed->Active = true;
        poser->DefaultPose = relaxed;
    }
    // What the animation leaves each frame: the fingers straight.
    void Animate() {
        for (auto* bones : {&poser->PalmBones, &poser->Thumb, &poser->Index, &poser->Middle, &poser->Ring, &poser->Pinky})
            for (auto& b : *bones) b->SetLocalRotation(Quaternion::identity());
    }
};

TEST_F(HandsTest, TheFingersBlendTowardTheGripByTheWeightAndOnlyForAnActivePose) {
    ASSERT_EQ(poser->PalmBones.size(), 4u);
    ASSERT_EQ(poser->Pinky.size(), 3u);
    ASSERT_TRUE(poser->Pinky[2]);
    EXPECT_EQ(poser->Pinky[2]->gameObject()->name, "f_pinky.03.L");
    poser->SetPose(grip);
    struct Case {
        float weight, angle;
    };
    for (Case c : {Case{0, 0}, Case{0.5f, 40}, Case{1, 80}}) {
        Animate();
        poser->Weight = c.weight;
        poser->ApplyPose();
        for (const auto& b : poser->Index) EXPECT_NEAR(AngleOf(b), c.angle, 0.5f) << c.weight;
        EXPECT_NEAR(AngleOf(poser->PalmBones[3]), c.angle, 0.5f) << c.weight;
    }
    grip->Active = false;
    Animate();
    poser->ApplyPose();
    EXPECT_NEAR(AngleOf(poser->Thumb[0]), 0, 1e-3f);

    poser->SetPose(nullptr);  // back to the hand's own pose
    EXPECT_EQ(poser->TargetPose.Get(), relaxed);
    Animate();
    poser->ApplyPose();
    EXPECT_NEAR(AngleOf(poser->Ring[1]), 20, 0.5f);
}

// The frame's post-IK step poses the hand while the poser lives, and stops with it: a destroyed poser is
// never called again, even while its memory waits to be freed at the frame's end.
TEST_F(HandsTest, TheFramePosesTheHandUntilThePoserIsDestroyed) {
    poser->SetPose(grip);
    Engine::Step();
    EXPECT_NEAR(AngleOf(poser->Index[0]), 80, 0.5f);
    Ref<Transform> bone = poser->Index[0];
    Destroy(poser);
    bone->SetLocalRotation(Quaternion::identity());
    Engine::Step();  // destroyed at this frame's end
    bone->SetLocalRotation(Quaternion::identity());
    Engine::Step();
    Engine::Step();
    EXPECT_NEAR(AngleOf(bone), 0, 1e-3f);
}

// With no pose on anywhere a hand's step returns at once, so the count of poses that are on must hold
// whatever order they are switched in and destroyed: a pose switched on later still poses the hand.
TEST_F(HandsTest, APoseSwitchedOnPosesTheHandAfterOthersWereSwitchedOffOrDestroyed) {
    EXPECT_TRUE(FingerPose::AnyActive());
    grip->Active = false;
    relaxed->Active = false;
    relaxed->Active = false;  // a second switch-off counts nothing
    EXPECT_FALSE(FingerPose::AnyActive());
    grip->Active = true;
    grip->Active = true;
    Destroy(grip->gameObject());
    Engine::Step();  // gone at the frame's end, and its switch with it
    EXPECT_FALSE(FingerPose::AnyActive());

    poser->SetPose(relaxed);
    Animate();
    poser->ApplyPose();
    EXPECT_NEAR(AngleOf(poser->Ring[1]), 0, 1e-3f) << "posed toward a pose that is off";
    relaxed->Active = true;
    EXPECT_TRUE(FingerPose::AnyActive());
    Animate();
    poser->ApplyPose();
    EXPECT_NEAR(AngleOf(poser->Ring[1]), 20, 0.5f);
}

// The rig's IK gives each hand's fingers their weight: the left one follows its hand's weight, the right one
// eases to 1 on its own while its hand is off, and both drop to 0 without a working animator. A weight that
// holds is not written again while no pose is on; a poser put in its place still takes it at once.
TEST_F(HandsTest, TheRigGivesEachPoserItsFingerWeightAndAPoserPutInItsPlaceTakesItAtOnce) {
    FingerPoser* right = nullptr;
    FingerPoser* spare = nullptr;
    HumanoidIK* ik = nullptr;
    Animator* animator = nullptr;
    {
        CreationBatch batch;
        auto* body = SceneObject::Create("Body");
        animator = body->AddComponent<Animator>();
        ik = body->AddComponent<HumanoidIK>();
        right = MakeHand("right", 0)->gameObject()->AddComponent<FingerPoser>();
        spare = MakeHand("spare", 0)->gameObject()->AddComponent<FingerPoser>();
        ik->FingerPoserLeft = poser;
        ik->FingerPoserRight = right;
    }
    grip->Active = false;
    relaxed->Active = false;
    ASSERT_FALSE(FingerPose::AnyActive());
    right->Weight = 0;
    ik->EnableLeftHand();
    Engine::RunFrames(60);
    EXPECT_EQ(poser->Weight, 1.0f);
    EXPECT_EQ(right->Weight, 1.0f);

    // Put in place of a poser at rest, with weights of their own.
    spare->Weight = 0.25f;
    ik->FingerPoserLeft = spare;
    right->Weight = 0;
    FingerPoser* other = poser;
    other->Weight = 0;
    ik->FingerPoserRight = other;
    Engine::Step();
    EXPECT_EQ(spare->Weight, 1.0f);
    EXPECT_NEAR(other->Weight, 2 * Time::deltaTime(), 1e-6f) << "the right one eases on from its own weight";
    EXPECT_EQ(right->Weight, 0.0f) << "a poser no longer the rig's is left alone";

    animator->SetEnabled(false);
    Engine::Step();
    EXPECT_EQ(spare->Weight, 0.0f);
    EXPECT_EQ(other->Weight, 0.0f);
}

TEST_F(HandsTest, APoseKeptAsDataIsWrittenBackOntoAnotherHand) {
    FingerPoseDataSO data;
    data.SetFromPose(*grip);
    ASSERT_EQ(data.PalmBones.size(), 4u);
    ASSERT_EQ(data.Middle.size(), 3u);
    EXPECT_EQ(data.Middle[1].Position, Vector3(0, 0, 0.02f));
    data.SetToPose(*relaxed);
    for (const auto& b : relaxed->Middle) EXPECT_NEAR(AngleOf(b), 80, 0.01f);

    // Read from an asset: a malformed finger keeps what it had and says so.
    FingerPoseDataSO read;
    read.path = "Characters/TestGrip";
    read.Read(Json::parse(R"({"Thumb": [{"Position": [0, 0, 0.03], "Rotation": [0, 0, 0, 1]}],
                              "Index": [{"Position": [0, 0], "Rotation": [0, 0, 0, 1]}]})"));
    ASSERT_EQ(read.Thumb.size(), 1u);
    EXPECT_EQ(read.Thumb[0].Position, Vector3(0, 0, 0.03f));
    EXPECT_TRUE(read.Index.empty());
    read.SetToPose(*grip);  // one stored bone: only the first thumb bone moves
    EXPECT_NEAR(AngleOf(grip->Thumb[0]), 0, 0.01f);
    EXPECT_NEAR(AngleOf(grip->Thumb[1]), 80, 0.01f);
}

class FeetTest : public EngineTest {
protected:
    HumanoidIK* ik = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        CreationBatch batch;
        auto* body = SceneObject::Create("body");
        auto* cast = SceneObject::Create("FootCastPoint", body->transform());
        cast->transform()->SetPosition({0, 0.8f, 0});
        ik = body->AddComponent<HumanoidIK>();
        ik->FootCastPoint = cast->transform();
    }
    static void Ground(float top, float x = 0) {
        auto* g = SceneObject::Create("ground");
        g->transform()->SetPosition({x, top - 0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {0.8f, 1, 0.8f};
    }
};

TEST_F(FeetTest, AFootStandsOnAStepUpToItsLiftAndDropsOnlyALittle) {
    struct Case {
        const char* what;
        float ground;  // top of the ground under the animated foot at height 0
        float expect;
    };
    const Case cases[] = {
        {"a step of 0.3", 0.3f, 0.33f},
        {"a step of 0.6: lifted 0.5 at most", 0.6f, 0.53f},
        {"ground 0.05 below", -0.05f, -0.02f},
        {"ground 0.1 below", -0.1f, -0.07f},
        {"ground 0.2 below: ignored", -0.2f, 0},
        {"no ground", -100, 0},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 2;
        if (c.ground > -50) Ground(c.ground, x);
        Engine::RunFrames(1);  // the colliders join the world
        Vector3 position;
        Quaternion rotation;
        const Quaternion animated = Quaternion::Euler(10, 0, 0);
        ik->PlantedFootPose({x, 0, 0}, animated, 0.03f, position, rotation);
        EXPECT_NEAR(position.y, c.expect, 1e-3f) << c.what;
        EXPECT_NEAR(position.x, x, 1e-5f) << c.what;
        // Lifted onto a step the foot lies flat on it; otherwise it keeps its animated turn.
        const float turn = Quaternion::Angle(rotation, animated);
        if (c.ground > 0)
            EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::identity()), 0, 0.1f) << c.what;
        else
            EXPECT_NEAR(turn, 0, 0.01f) << c.what;
    }
}
