// The small pieces that make a level look and sound right: the alternative level camera, the player's hit
// sounds and its grenade-death event, footsteps from a walking rig without leg animation, and the hand-bones
// aid.
#include <gtest/gtest.h>
#include "support/EngineFixture.h"
#include "support/NearVector.h"

#include "platform/sdk/ProductAnalyticsSdk.h"
#include "actors/cameras/MainCameraNormal.h"
#include "actors/player/HandBonesView.h"
#include "actors/player/PlayerHealth.h"
#include "actors/player/PlayerHitSounds.h"
#include "combat/effects/FootstepsSound.h"
#include "combat/effects/StrideFeet.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"

namespace {
class PresentationPiecesTest : public EngineTest {};

AudioClip* Clip(const char* path) {
    Resources::AddInMemory(path, R"({"$type":"AudioClip","length":0.05})");
    return Resources::Load<AudioClip>(path);
}

std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    for (const AudioRecord& r : AudioDevice::Records()) out.emplace_back(r.clip);
    return out;
}
}  // namespace

// Snaps to its follow target at creation, flies to each new target over its transition time, holds a lock,
// then hands back; the follow modes take over once a transition has ended.
TEST_F(PresentationPiecesTest, TheAlternativeCameraSnapsTransitsHoldsAndReturns) {
    Transform* player = SceneObject::Create("Anchor")->transform();
    player->SetPosition({0, 2, -5});
    Transform* point = SceneObject::Create("Point")->transform();
    point->SetPositionAndRotation({10, 2, -5}, Quaternion::Euler(0, 90, 0));
    MainCameraNormal* camera = nullptr;
    {
        CreationBatch batch;
        camera = SceneObject::Create("Camera")->AddComponent<MainCameraNormal>();
        camera->FollowTarget = player;
        camera->TransitionTime = 1;
        camera->TransitionCurve = Curve::Linear(0, 0, 1, 1);
        camera->FollowType = MainCameraNormal::FollowTypes::Fixed;
    }
    ExpectNear(camera->transform()->position(), player->position());
    EXPECT_EQ(MainCameraNormal::GetTarget(), player);
    EXPECT_FALSE(MainCameraNormal::InTransition());

    MainCameraNormal::SetTargetAndReturn(point, 2);
    EXPECT_EQ(MainCameraNormal::GetLastTarget(), player);  // the return entry is the last queued
    Engine::RunFrames(31);                                  // half a second of the transition
    EXPECT_EQ(MainCameraNormal::GetTarget(), point);
    EXPECT_TRUE(MainCameraNormal::InTransition());
    EXPECT_NEAR(camera->transform()->position().x, 5, 0.5f);
    Engine::RunFrames(40);
    ExpectNear(camera->transform()->position(), point->position());
    EXPECT_FALSE(MainCameraNormal::InTransition());
    // Held until 2 s after it became current, then back to the player over the transition.
    Engine::RunFrames(30);
    EXPECT_EQ(MainCameraNormal::GetTarget(), point);
    Engine::RunFrames(140);
    EXPECT_EQ(MainCameraNormal::GetTarget(), player);
    ExpectNear(camera->transform()->position(), player->position());

    // Lerp follow: a moving target is chased, not matched.
    camera->FollowType = MainCameraNormal::FollowTypes::Lerp;
    MainCameraNormal::SetDamping(2);
    EXPECT_FLOAT_EQ(camera->FollowLerpDamping, 2);
    player->SetPosition({0, 2, 5});
    Engine::RunFrames(1);
    EXPECT_GT(camera->transform()->position().z, -5);
    EXPECT_LT(camera->transform()->position().z, 0);

    // A forced target drops what was queued; an instant one is taken at once.
    MainCameraNormal::SetTarget(point, 0);
    MainCameraNormal::SetTargetInstantly(point, 0);
    ExpectNear(camera->transform()->position(), point->position());
    Transform* last = nullptr;
    EXPECT_TRUE(MainCameraNormal::TryGetLastTarget(last));
    EXPECT_EQ(last, point);
}

// Hit sounds in turn, the first being the second clip, and none closer than a quarter second.
TEST_F(PresentationPiecesTest, PlayerHitSoundsTakeTurnsAndSkipHitsTooClose) {
    auto* hits = SceneObject::Create("Player")->AddComponent<PlayerHitSounds>();
    hits->Source = hits->gameObject()->AddComponent<AudioSource>();
    hits->Hits = {AssetRef<AudioClip>(Clip("Test/HitA")), AssetRef<AudioClip>(Clip("Test/HitB"))};
    AudioDevice::ClearRecords();
    Engine::RunFrames(20);  // past the first quarter second
    hits->PlaySound();
    Engine::RunFrames(12);  // 0.2 s later: too close
    hits->PlaySound();
    Engine::RunFrames(6);  // 0.3 s after the first
    hits->PlaySound();
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"HitB", "HitA"}));
}

// A death by an enemy's point-to-point grenade sends its own analytics event; other deaths do not.
TEST_F(PresentationPiecesTest, AGrenadeDeathIsReportedApart) {
    SceneObject::Create("ProductAnalytics")->AddComponent<ProductAnalyticsSdk>();
    auto events = [] {
        std::vector<std::string> names;
        for (const auto& e : ProductAnalyticsSdk::Buffered()) names.push_back(e.name);
        return names;
    };
    auto* health = SceneObject::Create("Player")->AddComponent<PlayerHealth>();
    health->SetHealth(0);
    health->DeadDetection(DamageData{DamageTypes::Explosion, 40, {}, {}, nullptr, "ptpgrenade"});
    auto* other = SceneObject::Create("Player")->AddComponent<PlayerHealth>();
    other->SetHealth(0);
    other->DeadDetection(DamageData{DamageTypes::Explosion, 40, {}, {}, nullptr, ""});
    EXPECT_EQ(events(), (std::vector<std::string>{"PlayerKilledGrenade"}));
}

// A rig whose legs do not move still steps: its foot casts rise and fall in turn while it walks, one step
// per touch-down; standing still, it plays nothing more.
TEST_F(PresentationPiecesTest, AWalkingRigPlaysOneStepPerTouchDown) {
    auto* ground = SceneObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {50, 1, 50};
    SceneObject* walker = nullptr;
    FootstepsSound* steps = nullptr;
    {
        CreationBatch batch;
        walker = SceneObject::Create("Walker");
        steps = walker->AddComponent<FootstepsSound>();
        steps->Source = walker->AddComponent<AudioSource>();
        steps->Footsteps = {AssetRef<AudioClip>(Clip("Test/Step1")), AssetRef<AudioClip>(Clip("Test/Step2"))};
        auto* stride = walker->AddComponent<StrideFeet>();
        for (float side : {-0.12f, 0.12f}) {
            auto* cast = SceneObject::Create("Cast", walker->transform());
            cast->transform()->SetLocalPosition({side, 0.1f, 0});
            cast->transform()->SetLocalEulerAngles({-90, 0, 0});  // looks up: its ray goes down
            steps->Foots.push_back({cast->transform(), false});
            stride->Feet.push_back(cast->transform());
        }
    }
    AudioDevice::ClearRecords();
    Engine::RunFrames(60);
    EXPECT_EQ(AudioDevice::Records().size(), 1u) << "standing plays the first touch only";
    // Walk 5.5 m at 2.75 m/s: five strides of 1.1 m, five touch-downs.
    for (int i = 0; i < 120; ++i) {
        walker->transform()->SetPosition(walker->transform()->position() + Vector3{0, 0, 2.75f / 60});
        Engine::RunFrames(1);
    }
    Engine::RunFrames(30);
    EXPECT_EQ(AudioDevice::Records().size(), 6u);
    Engine::RunFrames(60);
    EXPECT_EQ(AudioDevice::Records().size(), 6u);
    // Feet that stand still on their own but are carried off the ground and set down again by their
    // character touch down once more.
    walker->transform()->SetPosition(walker->transform()->position() + Vector3{0, 1, 0});
    Engine::RunFrames(30);
    walker->transform()->SetPosition(walker->transform()->position() - Vector3{0, 1, 0});
    Engine::RunFrames(30);
    EXPECT_EQ(AudioDevice::Records().size(), 7u);
    // A foot given another point casts from it: moved onto one in the air and back, it touches down again.
    auto* air = SceneObject::Create("AirCast")->transform();
    air->SetPosition({0, 5, 0});
    air->SetEulerAngles({-90, 0, 0});
    Ref<Transform> kept = steps->Foots[0].FootCastPoint;
    steps->Foots[0].FootCastPoint = air;
    Engine::RunFrames(10);
    steps->Foots[0].FootCastPoint = kept;
    Engine::RunFrames(10);
    EXPECT_EQ(AudioDevice::Records().size(), 8u);
}

// In play the aid only removes the hand model it was shown with.
TEST_F(PresentationPiecesTest, HandBonesViewRemovesItsHandModel) {
    auto* hand = SceneObject::Create("HandModel")->AddComponent<SkinnedMeshRenderer>();
    Ref<SceneObject> handObject = hand->gameObject();
    {
        CreationBatch batch;
        SceneObject::Create("Hand")->AddComponent<HandBonesView>()->HandView = hand;
    }
    Engine::RunFrames(1);
    EXPECT_FALSE(handObject);
}
