// The sniper mode: the camera's drag and zoom, the aim through the scope, the near target and single shots.
#include "ActorsFixture.h"
#include "PlayerRig.h"
#include "actors/hud/SniperScopeUI.h"
#include "actors/player/SniperCamera.h"
#include "actors/player/SniperControllsUI.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/targets/PlayerShootTargets.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "combat/CombatLayers.h"
#include "levels/GameCanvas.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

// Tests the sniper camera's angle clamp by itself, then the whole mode with a player rig, a camera
// on a holder 1.5 m up and the controls on a canvas. The controls sit between the two: they pass
// drags to the camera, and raising the scope lets them move the player's look point and select a
// near target. Input is set by direct calls, and its effect is read after a few frames.
TEST(SniperCameraClamp, KeepsTheRangeOnTheAnglesTurn) {
    struct Case {
        float angle, expect;
    };
    // Angles count by their place on the circle: 350 is -10 and -350 is 10, both in range and
    // unchanged. 200 is -160, nearer to -20 than to 20, so it becomes -20, which is 340.
    for (Case c : {Case{350, 350}, Case{30, 20}, Case{-30, -20}, Case{10, 10}, Case{200, 340}, Case{-350, -350}}) {
        const float got = SniperCamera::ClampAngle(c.angle, -20, 20);
        // Adding 720 keeps the difference positive, and the remainder by 360 makes -20 and 340
        // equal.
        EXPECT_NEAR(std::fmod(got - c.expect + 720, 360.0f), 0, 1e-3f) << c.angle;
    }
}

class SniperModeTest : public ActorsTest {
protected:
    PlayerRig rig;
    SniperControllsUI* controls = nullptr;
    SniperCamera* sniperCamera = nullptr;
    PlayerShootTargets* targets = nullptr;
    void SetUp() override {
        ActorsTest::SetUp();
        CombatLayers::Setup();
        Screen::SetSize(1280, 720);
        rig = MakePlayerRig();
        targets = SceneObject::Create("targets")->AddComponent<PlayerShootTargets>();
        auto* holder = SceneObject::Create("holder");
        holder->transform()->SetPosition({0, 1.5f, 0});
        auto* camObject = SceneObject::Create("sniper camera", holder->transform());
        // Held by pointer so that reset() can end the batch partway through the function, after
        // the camera, player and controls are linked and before the first frame.
        auto batch = std::make_unique<CreationBatch>();
        sniperCamera = holder->AddComponent<SniperCamera>();
        sniperCamera->TargetCamera = camObject->AddComponent<Camera>();
        sniperCamera->TargetCamera->fieldOfView = 50;
        sniperCamera->CameraHolder = holder->transform();
        auto* canvas = SceneObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        auto* game = canvas->AddComponent<GameCanvas>();
        game->Player = rig.hub;
        auto* ui = SceneObject::Create("sniper", canvas->transform());
        controls = ui->AddComponent<SniperControllsUI>();
        controls->SniperCameraController = sniperCamera;
        batch.reset();
        Engine::RunFrames(1);
    }
    ForPlayerShootTarget* MakeTarget(Vector3 at) {
        auto* o = SceneObject::Create("enemy");
        o->transform()->SetPosition(at);
        auto* t = o->AddComponent<ForPlayerShootTarget>();
        return t;
    }
};

TEST_F(SniperModeTest, ScopedItAimsWhereTheCrosshairLooksAndAtHundredFiftyMetresOnAMiss) {
    auto* wall = SceneObject::Create("wall");
    wall->transform()->SetPosition({0, 1.5f, 40});
    wall->AddComponent<BoxCollider>()->size = {10, 10, 1};
    Transform* look = rig.hub->IK->LookAtPoint.Get();
    ASSERT_NE(look, nullptr);
    // An arbitrary spot: if it is unchanged after two frames, nothing aims while the scope is
    // down.
    look->SetPosition({1, 2, 3});
    Engine::RunFrames(2);
    EXPECT_EQ(look->position(), Vector3(1, 2, 3)) << "scope lowered: no aim";
    controls->SetScopeState(true);
    EXPECT_TRUE(rig.hub->Input->LookOut);
    Engine::RunFrames(2);
    // The wall is 1 m thick and centred at 40, so its near face, where the aim ray lands, is at
    // 39.5.
    EXPECT_NEAR(look->position().z, 39.5f, 1e-2f);
    wall->SetActive(false);
    Engine::RunFrames(2);
    // With the wall inactive the ray meets nothing, and the aim point goes 150 m out from the
    // holder's position.
    EXPECT_NEAR(Vector3::Distance(look->position(), {0, 1.5f, 0}), 150, 0.5f);
    // The scope zooms at no more than 100 degrees a second.
    const float fov = sniperCamera->TargetCamera->fieldOfView;
    // The zoom must still be running here. At 60 frames a second one frame may change the view by
    // about 1.67 degrees.
    Engine::RunFrames(1);
    EXPECT_NEAR(fov - sniperCamera->TargetCamera->fieldOfView, 100 * Time::deltaTime(), 1e-3f);
}

TEST_F(SniperModeTest, TheNearTargetChangesOnlyForOneMoreThanOneAndAHalfMetresNearer) {
    ForPlayerShootTarget* first = MakeTarget({0, 0, 20});
    // One metre nearer is under the 1.5 m margin, so the first target keeps the selection. At 18
    // the gain is 2 m and it changes over. The margin stops it flickering between targets at
    // similar distances.
    ForPlayerShootTarget* second = MakeTarget({0, 0, 19});
    controls->SetScopeState(true);
    Engine::RunFrames(2);
    EXPECT_TRUE(first->IsSelected);
    EXPECT_FALSE(second->IsSelected);
    second->transform()->SetPosition({0, 0, 18});
    Engine::RunFrames(2);
    EXPECT_FALSE(first->IsSelected);
    EXPECT_TRUE(second->IsSelected);
}

TEST_F(SniperModeTest, ASingleShotHoldsTheTriggerATenthOfASecond) {
    controls->DownSingleShot();
    EXPECT_TRUE(rig.hub->Input->Shooting);
    // The two checks fall either side of a tenth of a second: 4 frames are about 0.067 s, 8 about
    // 0.133 s.
    Engine::RunFrames(4);
    EXPECT_TRUE(rig.hub->Input->Shooting);
    Engine::RunFrames(4);
    EXPECT_FALSE(rig.hub->Input->Shooting);
}

TEST_F(SniperModeTest, DraggingTurnsTheCameraWithinItsRange) {
    sniperCamera->HorizontalRange = {-30, 30};
    // 200 drags of 50 push far past the limit of 30.
    for (int i = 0; i < 200; ++i) {
        controls->UpdateCrosshairZone({50, 0});
        Engine::RunFrames(1);
    }
    // The stored input itself stops at the limit, so no surplus builds up that a drag back would
    // first have to undo.
    EXPECT_NEAR(sniperCamera->rotationInputOffset.y, 30, 1e-3f);
    EXPECT_NEAR(std::fmod(sniperCamera->CameraHolder->localEulerAngles().y + 360, 360.0f), 30, 1);
}
