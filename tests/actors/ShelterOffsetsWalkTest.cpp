// The player walking to a cover takes the cover's camera offsets a little before arriving, when its motion
// is set to hand them over by distance.
#include <gtest/gtest.h>

#include "actors/cameras/CameraOffsetContainer.h"
#include "actors/cameras/CameraTarget.h"
#include "actors/cameras/ShelterCameraOffsets.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidMotionNav.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "levels/LevelManager.h"
#include "platform/navigation/Navigation.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

// Walks a player to a cover 8 m along z and measures how far from it the camera takes over the
// cover's offsets. The camera target, level manager and cover are linked by hand, then GoTo starts
// the walk. The hand-over is watched from inside the wait condition, as it happens some time
// before the player is ready in cover.
class ShelterOffsetsWalkTest : public EngineTest {};

TEST_F(ShelterOffsetsWalkTest, TheOffsetsReachTheCameraWithinTheDistanceBeforeArrival) {
    NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {40, 1, 40}}});
    Humanoid* player = nullptr;
    CameraTarget* camera = nullptr;
    CameraOffsetContainer* stay = nullptr;
    WayPoint* point = nullptr;
    {
        // The braces set the batch's lifetime: all objects are created and linked before it ends,
        // and only then do frames run.
        CreationBatch batch;
        SceneObject* o = Instantiate("Soldier");
        ASSERT_NE(o, nullptr);
        player = o->GetComponent<Humanoid>();
        player->ID = "Player";
        camera = SceneObject::Create("CameraTarget", o->transform())->AddComponent<CameraTarget>();
        SceneObject::Create("LevelManager")->AddComponent<LevelManager>()->Player = player;

        auto* p = SceneObject::Create("B");
        p->transform()->SetPosition({0, 0, 8});
        point = p->AddComponent<WayPoint>();
        auto* shelter = p->AddComponent<Shelter>();
        shelter->Type = Shelter::ShelterType::Stay;
        shelter->Direction = Shelter::DirectionType::Up;  // the plain standing pair
        auto* offsets = p->AddComponent<ShelterCameraOffsets>();
        auto* c = SceneObject::Create("Stay", p->transform());
        stay = c->AddComponent<CameraOffsetContainer>();
        stay->DefaultOffset = SceneObject::Create("DefaultOffset", c->transform())->transform();
        stay->ShootOffset = SceneObject::Create("ShootOffset", c->transform())->transform();
        offsets->Stay = stay;
    }
    auto* motion = dynamic_cast<HumanoidMotionNav*>(player->Motion.Get());
    ASSERT_NE(motion, nullptr);
    motion->ApplyCameraOffsetsByDistance = true;
    Engine::RunFrames(2);
    // If the cover's offsets were already in use, the distance would be recorded at the start of
    // the walk and say nothing about the hand-over.
    ASSERT_NE(camera->CurrentOffset.Get(), stay);

    player->GoTo(point);
    // -1 means not handed over yet. Only the first match is stored, so later frames nearer the
    // cover cannot overwrite it, and a walk without a hand-over fails the lower bound below.
    float handedAt = -1;
    ASSERT_TRUE(Engine::RunUntil([&] {
        if (handedAt < 0 && camera->CurrentOffset.Get() == stay)
            handedAt = (player->transform()->position() - point->transform()->position()).magnitude();
        return player->CombatController->IsReady;
    }, 900));
    // A hand-over on arrival would read close to 0 and one at the start close to 8; the accepted
    // band is 0.5 to 1.6.
    EXPECT_GT(handedAt, 0.5f) << "handed over on the way, not on entering";
    EXPECT_LT(handedAt, 1.6f);
}
