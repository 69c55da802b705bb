/*
 * Checks small camera helpers one at a time on bare scene objects: cull distances per layer, the
 * step shake, the follower and the billboard. Each test builds its objects, steps the engine and
 * reads the resulting transforms or camera fields. The follower gets the closest look, because its
 * resting shortcut must give the same floats as easing on every frame.
 */
#include <functional>

#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include "actors/cameras/CameraLayersConfig.h"
#include "actors/cameras/FollowTarget.h"
#include "actors/cameras/LookAtCamera.h"
#include "actors/cameras/MainCamerStepShake.h"
#include "platform/animation/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/render/Rendering.h"
#include "platform/core/Scene.h"

namespace {
class CameraPartsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override { EngineTest::TearDown(); }
};
}  // namespace

TEST_F(CameraPartsTest, LayerDistancesDefaultToTheFarClipAndUnknownNamesAreSkipped) {
    // Layer 9 gets its name before the config wakes, so "Props" can be resolved while
    // "NoSuchLayer" cannot. The capture is also open by then, to catch the warning.
    LayerMask::SetLayerName(9, "Props");
    LogCapture capture;
    CameraLayersConfig* config = nullptr;
    Camera* camera = nullptr;
    {
        // The batch holds back waking until farClipPlane and Layers are set, since the distances
        // are worked out from both.
        CreationBatch batch;
        auto* o = SceneObject::Create("MainCamera");
        camera = o->AddComponent<Camera>();
        camera->farClipPlane = 300;
        config = o->AddComponent<CameraLayersConfig>();
        config->Layers = {{"Props", 40}, {"NoSuchLayer", 10}};
    }
    // Slot 9 takes the listed 40. Slots 0 and 31, the ends of the table, are not listed and take
    // the far clip of 300.
    EXPECT_EQ(camera->layerCullDistances[9], 40.0f);
    EXPECT_EQ(camera->layerCullDistances[0], 300.0f);
    EXPECT_EQ(camera->layerCullDistances[31], 300.0f);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NoSuchLayer"));
}

TEST_F(CameraPartsTest, StepShakeOnlyWhileActiveAndFollowerWithoutTargetStays) {
    auto* shaker = SceneObject::Create("Shaker")->AddComponent<CameraShaker>();
    auto* step = SceneObject::Create("StepShaker")->AddComponent<MainCamerStepShake>();
    // The same call is made twice, first inactive and then active, so the single shake instance at
    // the end can only come from the second call.
    step->gameObject()->SetActive(false);
    step->Shake();
    EXPECT_TRUE(shaker->ShakeInstances().empty());
    step->gameObject()->SetActive(true);
    step->Shake();
    EXPECT_EQ(shaker->ShakeInstances().size(), 1u);

    auto* follower = SceneObject::Create("Aim")->AddComponent<FollowTarget>();
    follower->transform()->SetPosition({1, 2, 3});
    Engine::RunFrames(5);
    EXPECT_EQ(follower->transform()->position(), Vector3(1, 2, 3));
    auto* target = SceneObject::Create("Target")->transform();
    target->SetPosition({1, 2, 13});
    follower->Target = target;
    // The gap of 10 m along z has to shrink below 0.05 m, so the ease needs many frames and the
    // check is a tolerance, not equality.
    Engine::RunFrames(120);
    EXPECT_NEAR(follower->transform()->position().z, 13, 0.05f);
}

// A follower comes to rest where its ease stops moving it and skips its steps while nothing moves; worked out
// here frame by frame, it must stand exactly where every step taken would have put it, however it is woken.
TEST_F(CameraPartsTest, AFollowerAtRestEasesOnExactlyOnceItsTargetItselfOrItsOffsetMoves) {
    auto* follower = SceneObject::Create("Aim")->AddComponent<FollowTarget>();
    auto* target = SceneObject::Create("Target")->transform();
    auto* other = SceneObject::Create("Other")->transform();
    target->SetPosition({0.3f, 1.2f, 5});
    other->SetPosition({-4, 0.7f, 2});
    follower->Target = target;
    Vector3 expected = follower->transform()->position();
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Engine::Step();
            Transform* to = follower->Target.Get();
            // Worked out after the step, so deltaTime is the one the follower has just used.
            // Target and Offset are read afresh each frame, which lets the cases below change them
            // without touching this model.
            expected = Vector3::Lerp(expected, to->position() + follower->Offset,
                                     Mathf::Clamp01(follower->FollowSpeed * Time::deltaTime()));
            const Vector3 p = follower->transform()->position();
            // Compared with exact equality, because a skipped step that mattered would show only
            // in the last bits. A failed ASSERT leaves just this lambda, so the remaining cases
            // still run.
            ASSERT_TRUE(p.x == expected.x && p.y == expected.y && p.z == expected.z)
                << "frame " << i << ": " << p.x << " " << p.y << " " << p.z;
        }
    };
    run(400);  // long enough to come to rest
    struct Case {
        const char* what;
        std::function<void()> move;
    };
    const Case cases[] = {
        {"its target moved", [&] { target->SetPosition({1.3f, 1.2f, 5}); }},
        {"moved itself", [&] {
             // The model has to restart from the new place too, or it would go on easing from the
             // old one and differ on the next frame.
             follower->transform()->SetPosition({0.1f, 0.2f, 0.3f});
             expected = follower->transform()->position();
         }},
        {"its offset changed", [&] { follower->Offset = {0, 0.5f, 0}; }},
        {"another target", [&] { follower->Target = other; }},
        {"its target's parent moved", [&] {
             target->SetParent(other);
             other->SetPosition({-4, 0.7f, 6});
             follower->Target = target;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 before = follower->transform()->position();
        c.move();
        // One frame is enough to show a late wake-up: a follower that slept through it would lag
        // the model by a step.
        run(1);
        EXPECT_GT(Vector3::Distance(before, follower->transform()->position()), 1e-3f) << "stayed at rest";
        // Brings the follower back to rest, so that the next case again starts from a sleeping
        // one.
        run(400);
    }
}

TEST_F(CameraPartsTest, BillboardFacesAwayFromTheCamera) {
    auto* cameraObject = SceneObject::Create("Cam");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* board = SceneObject::Create("Label")->AddComponent<LookAtCamera>();
    board->transform()->SetPosition({10, 0, 0});
    Engine::RunFrames(1);
    const Vector3 f = board->transform()->forward();
    // From (0, 0, -10) to (10, 0, 0) the direction is (10, 0, 10), about (0.71, 0, 0.71) when
    // normalized. A dot product of 1 means the label looks along it, away from the camera.
    const Vector3 away = (Vector3{10, 0, 0} - Vector3{0, 0, -10}).normalized();
    EXPECT_NEAR(Vector3::Dot(f, away), 1, 1e-4f);
}
