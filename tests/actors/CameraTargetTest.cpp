/*
 * Checks how the camera's pose is derived from the player: an anchor on the body plus an offset
 * pair, blended between a resting and a shooting view by the lean. The fixture builds one player
 * with a CameraTarget and two pairs, and the tests then change the lean, the pair, the shelter or
 * the camera's target and read the pose. Shelters and the game camera reach the same target, so
 * its CurrentOffset is the state that links the tests.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"
#include "support/NearVector.h"

#include "actors/cameras/CameraOffsetContainer.h"
#include "actors/cameras/CameraTarget.h"
#include "actors/cameras/GameCamera.h"
#include "actors/cameras/MainCamera.h"
#include "actors/cameras/ShelterCameraOffsets.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/LookOutController.h"
#include "characters/Shelter.h"
#include "levels/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"

namespace {
class CameraTargetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pairs differ in every coordinate and turn the shooting view opposite ways, 20 and
        // -20 degrees, so a pose taken from the wrong pair cannot pass.
        a = MakeContainer("PairA", nullptr, {1, 2, -3}, 0, {0.5f, 1.8f, -2}, 20);
        b = MakeContainer("PairB", nullptr, {-1, 3, -4}, 0, {-0.5f, 2.5f, -2.5f}, -20);

        // The player, target and level wake together when SetUp ends, with PTarget, Target,
        // CurrentOffset and the manager's Player already filled in.
        CreationBatch batch;
        player = MakeHumanoid("Player");
        anchor = SceneObject::Create("Anchor", player->transform())->transform();
        anchor->SetLocalPosition({0, 1.5f, 0});
        target = SceneObject::Create("CameraTarget", player->transform())->AddComponent<CameraTarget>();
        target->PTarget = player;
        target->Target = anchor;
        target->CurrentOffset = a;
        manager = SceneObject::Create("Level")->AddComponent<LevelManager>();
        manager->Player = player;
    }
    void TearDown() override { EngineTest::TearDown(); }

    // Also points the fixture's lookOut at the new humanoid. After a second call, lookOut no
    // longer belongs to the player, so set the player's lean before making another one.
    Humanoid* MakeHumanoid(const std::string& id) {
        auto* o = SceneObject::Create(id);
        auto* h = o->AddComponent<Humanoid>();
        h->ID = id;
        auto* combat = o->AddComponent<HumanoidCombatController>();
        lookOut = o->AddComponent<LookOutController>();
        combat->LookOut = lookOut;
        h->CombatController = combat;
        return h;
    }
    // Offsets given as local positions and view yaws under the container.
    static CameraOffsetContainer* MakeContainer(const std::string& name, Transform* parent, Vector3 def, float defYaw,
                                                Vector3 shoot, float shootYaw) {
        // With a null parent the container sits at the root, and the local offsets are world
        // offsets as well.
        auto* o = SceneObject::Create(name, parent);
        auto* c = o->AddComponent<CameraOffsetContainer>();
        auto* d = SceneObject::Create("DefaultOffset", o->transform())->transform();
        d->SetLocalPosition(def);
        d->SetLocalEulerAngles({0, defYaw, 0});
        auto* s = SceneObject::Create("ShootOffset", o->transform())->transform();
        s->SetLocalPosition(shoot);
        s->SetLocalEulerAngles({0, shootYaw, 0});
        c->DefaultOffset = d;
        c->ShootOffset = s;
        return c;
    }
    Vector3 Pose() const { return target->transform()->position(); }
    float Yaw() const { return target->transform()->eulerAngles().y; }

    CameraOffsetContainer *a = nullptr, *b = nullptr;
    Humanoid* player = nullptr;
    LookOutController* lookOut = nullptr;
    Transform* anchor = nullptr;
    CameraTarget* target = nullptr;
    LevelManager* manager = nullptr;
};
}  // namespace

TEST_F(CameraTargetTest, PoseBlendsFromRestingToShootingByTheLookOut) {
    player->transform()->SetPosition({10, 0, 10});
    const Vector3 anchorAt{10, 1.5f, 10};
    // At v = 0.5 the offset is (0.75, 1.9, -2.5), so the pose is (10.75, 3.4, 7.5) with a yaw of
    // 10 degrees.
    for (float v : {0.0f, 0.5f, 1.0f}) {
        lookOut->LookOutValue = v;
        Engine::RunFrames(1);
        ExpectNear(Pose(), anchorAt + Vector3::Lerp({1, 2, -3}, {0.5f, 1.8f, -2}, v));
        EXPECT_NEAR(Yaw(), 20 * v, 0.05f) << v;
    }
    // In a cut scene the combat controller is off: the resting view holds whatever the lean.
    player->CombatController->SetEnabled(false);
    // The lean is still 1 from the last turn of the loop. A blend that ignored the disabled
    // controller would give the shooting offset (0.5, 1.8, -2) here.
    Engine::RunFrames(1);
    ExpectNear(Pose(), anchorAt + Vector3{1, 2, -3});
}

TEST_F(CameraTargetTest, PairChangeBlendsInAboutPointFourFourSecondsAndSamePairIsIgnored) {
    Engine::RunFrames(1);
    // Pair a is already current, so no blend may start and Transit stays at 1.
    target->SetOffset(a);
    EXPECT_EQ(target->Transit(), 1.0f);

    target->SetOffset(b);
    EXPECT_EQ(target->PreviousOffset.Get(), a);
    // The resting heights are 2 for a and 3 for b, so halfway is near 2.5. The window of 2.2 to
    // 2.8 rules out both a jump and a blend that has not begun.
    Engine::RunFrames(13);  // ~0.22 s: about halfway
    const Vector3 mid = Pose() - anchor->position();
    EXPECT_GT(mid.y, 2.2f);
    EXPECT_LT(mid.y, 2.8f);
    // A second change while blending does not speed the blend up.
    target->SetOffset(a);
    // Going to a and back to b starts the blend again. 24 frames are 0.4 s, still short of 0.44,
    // and 28 frames are about 0.47 s, just past it. Had the first 13 frames counted, Transit would
    // already be over 1 at the first check.
    target->SetOffset(b);
    Engine::RunFrames(24);
    EXPECT_LE(target->Transit(), 1.0f);
    Engine::RunFrames(4);
    EXPECT_GT(target->Transit(), 1.0f);
    ExpectNear(Pose() - anchor->position(), {-1, 3, -4});
}

TEST_F(CameraTargetTest, ShelterPicksThePairByPoseAndSideForThePlayerOnly) {
    auto* shelterObject = SceneObject::Create("Cover");
    Shelter* shelter = nullptr;
    ShelterCameraOffsets* offsets = nullptr;
    {
        // ShelterCameraOffsets wakes only after its five containers are assigned.
        CreationBatch batch;
        shelter = shelterObject->AddComponent<Shelter>();
        offsets = shelterObject->AddComponent<ShelterCameraOffsets>();
        offsets->StayLeft = MakeContainer("StayLeft", shelterObject->transform(), {1, 0, 0}, 0, {}, 0);
        offsets->StayRight = MakeContainer("StayRight", shelterObject->transform(), {2, 0, 0}, 0, {}, 0);
        offsets->SitLeft = MakeContainer("SitLeft", shelterObject->transform(), {3, 0, 0}, 0, {}, 0);
        offsets->SitRight = MakeContainer("SitRight", shelterObject->transform(), {4, 0, 0}, 0, {}, 0);
        offsets->Stay = MakeContainer("Stay", shelterObject->transform(), {5, 0, 0}, 0, {}, 0);
    }
    Engine::RunFrames(1);

    using T = Shelter::ShelterType;
    using D = Shelter::DirectionType;
    struct Case {
        T type;
        D side;
        CameraOffsetContainer* expected;
    } cases[] = {
        {T::Sit, D::Right, offsets->SitRight}, {T::Sit, D::Left, offsets->SitLeft},
        {T::Stay, D::Left, offsets->StayLeft}, {T::Stay, D::Up, offsets->Stay},
        {T::Sit, D::Up, offsets->Stay},        {T::Idle, D::Right, offsets->Stay},
        {T::Empty, D::Left, offsets->Stay},
    };
    // Stay is the fallback: it serves any type other than Sit or Stay, and also the Up side of
    // those two. Sit with Up, for example, gives Stay, not one of the sitting pairs.
    for (const Case& c : cases) {
        shelter->Type = c.type;
        shelter->Direction = c.side;
        EXPECT_EQ(offsets->GetOffsetContainer(), c.expected);
        shelter->OnEnter(player->gameObject());
        // No frame runs between OnEnter and this check: the pair changes within the call, and only
        // the blend takes time.
        EXPECT_EQ(target->CurrentOffset.Get(), c.expected);
    }

    Humanoid* bot = MakeHumanoid("Bot");
    // Stay with Right is left out of the table above, so StayRight has not been current yet. If it
    // shows up now, the bot's entry moved the player's camera.
    shelter->Type = T::Stay;
    shelter->Direction = D::Right;
    shelter->OnEnter(bot->gameObject());
    EXPECT_NE(target->CurrentOffset.Get(), offsets->StayRight.Get());
}

TEST_F(CameraTargetTest, OffsetsUnderATurnedShelterAreTurnedToWorldAxesAtCreation) {
    auto* shelterObject = SceneObject::Create("Cover");
    shelterObject->transform()->SetEulerAngles({0, 90, 0});
    ShelterCameraOffsets* offsets = nullptr;
    {
        // The turn happens as the batch closes, so the holder must already have its parent and its
        // Stay container.
        CreationBatch batch;
        shelterObject->AddComponent<Shelter>();
        auto* holder = SceneObject::Create("Offsets", shelterObject->transform());
        holder->transform()->SetLocalEulerAngles({0, 0, 0});
        offsets = holder->AddComponent<ShelterCameraOffsets>();
        offsets->Stay = MakeContainer("Stay", holder->transform(), {0, 2, -3}, 0, {1, 2, -3}, 0);
    }
    EXPECT_LT(Quaternion::Angle(offsets->transform()->rotation(), Quaternion::identity()), 0.01f);
    // A yaw of 90 degrees takes +z to +x and +x to -z. So (0, 2, -3) becomes (-3, 2, 0), and (1,
    // 2, -3) becomes (-3, 2, -1). The holder itself ends with no rotation, which makes these local
    // values world directions.
    ExpectNear(offsets->Stay->DefaultOffset->localPosition(), {-3, 2, 0});
    ExpectNear(offsets->Stay->ShootOffset->localPosition(), {-3, 2, -1});
    ExpectNear(offsets->Stay->DefaultOffset->forward(), {1, 0, 0});
}

TEST_F(CameraTargetTest, GameCameraHandsThePlayersTargetToTheLevelCamera) {
    MainCamera* camera = nullptr;
    {
        CreationBatch batch;
        auto* cameraObject = SceneObject::Create("MainCamera");
        camera = cameraObject->AddComponent<MainCamera>();
        camera->FollowDamping = -1;
        auto* game = SceneObject::Create("GameCamera")->AddComponent<GameCamera>();
        game->Camera = camera;
        game->Player = player;
        game->DefaultCameraOffsets = b;
    }
    Engine::RunFrames(2);
    EXPECT_EQ(camera->GetTarget(), target->transform());
    // The fixture started the target on a, so finding b here shows that the game camera's default
    // pair was handed over.
    EXPECT_EQ(target->CurrentOffset.Get(), b);
    ExpectNear(camera->transform()->position(), target->transform()->position());

    auto* point = SceneObject::Create("Point")->transform();
    MainCamera::SetTargetForce(point, 0);
    Engine::RunFrames(1);
    EXPECT_EQ(camera->GetTarget(), point);
    // Takes the camera back from the forced point, as when a scripted view ends.
    target->SetTarget();
    Engine::RunFrames(1);
    EXPECT_EQ(camera->GetTarget(), target->transform());
}
