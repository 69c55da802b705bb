/*
 * Runs camera shakes frame by frame, first as bare instances stepped by hand, then through a
 * shaker on a scene object. A shake fades in, may hold, fades out, and must end Inactive with an
 * offset of exactly zero. The shaker adds its offsets on top of a rest pose, which follows outside
 * movement and is restored once the shakes are gone.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include "platform/animation/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {

class CameraShakeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override { EngineTest::TearDown(); }
};

// Moves its object each frame in the late step before the shaker, like a follow camera.
class Mover : public SceneComponent {
public:
    Vector3 step{0, 0, 0.1f};
    void LateUpdate() override { transform()->SetLocalPosition(transform()->localPosition() + step); }
};

TEST_F(CameraShakeTest, InstancesFadeToExactlyZero) {
    struct Case {
        const char* name;
        CameraShakeInstance shake;
    } cases[] = {
        {"one-shot", CameraShakeInstance(3, 5, 0.2f, 0.5f)},
        {"no fade-in", CameraShakeInstance(3, 5, 0, 0.5f)},
        {"explosion", CameraShakePresets::Explosion3D(7.25f, 1.5f)},
        {"bounce", CameraShakePresets::Bounce3D()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        float peak = 0;
        // Starts nonzero, so a shake that never updates fails the zero checks below.
        Vector3 last{1, 1, 1};
        int frames = 0;
        // The cap, over 16 s of steps, turns a shake that never ends into a failed check instead
        // of a hang.
        while (c.shake.IsShaking() && frames < 1000) {
            last = c.shake.UpdateShake(1 / 60.0f);
            peak = std::max(peak, last.magnitude());
            ++frames;
        }
        EXPECT_LT(frames, 1000);
        EXPECT_GT(peak, 0.01f);
        EXPECT_EQ(c.shake.CurrentState(), CameraShakeState::Inactive);
        EXPECT_EQ(last.x, 0.0f);
        EXPECT_EQ(last.y, 0.0f);
        EXPECT_EQ(last.z, 0.0f);
        EXPECT_EQ(c.shake.NormalizedFadeTime(), 0.0f);
    }

    // Sustained: holds until told to fade out.
    CameraShakeInstance sustained = CameraShakePresets::RoughDriving();
    for (int i = 0; i < 600; ++i) sustained.UpdateShake(1 / 60.0f);
    EXPECT_EQ(sustained.CurrentState(), CameraShakeState::Sustained);
    sustained.StartFadeOut(0.5f);
    EXPECT_EQ(sustained.CurrentState(), CameraShakeState::FadingOut);
    // 0.5 s is 30 steps of 1/60 s; the 31st leaves room for rounding in the summed time.
    for (int i = 0; i < 31; ++i) sustained.UpdateShake(1 / 60.0f);
    EXPECT_EQ(sustained.CurrentState(), CameraShakeState::Inactive);
    EXPECT_EQ(sustained.UpdateShake(1 / 60.0f), Vector3::zero());
}

TEST_F(CameraShakeTest, ShakerShakesAroundTheRestPoseAndRestoresIt) {
    auto* cam = SceneObject::Create("camera");
    cam->transform()->SetPosition({1, 2, 3});
    cam->transform()->SetRotation(Quaternion::Euler(10, 20, 0));
    auto* shaker = cam->AddComponent<CameraShaker>();
    EXPECT_EQ(CameraShaker::Instance.Get(), shaker);

    auto shake = shaker->ShakeOnce(3, 5, 0.1f, 0.4f);
    Engine::RunFrames(10);
    EXPECT_GT(shaker->positionOffset().magnitude(), 0.0f);
    EXPECT_NE(cam->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(shaker->restPosition(), Vector3(1, 2, 3));  // offsets never accumulate into the rest pose

    // With the 10 frames before, 40 in all against 30 for the 0.1 s fade-in and 0.4 s fade-out.
    // The shaker drops the ended instance from its list, but the returned handle stays usable.
    Engine::RunFrames(30);
    EXPECT_TRUE(shaker->ShakeInstances().empty());
    EXPECT_FALSE(shake->IsShaking());
    // Exactly back at rest, not merely close.
    Vector3 p = cam->transform()->localPosition();
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.z, 3.0f);
    EXPECT_EQ(shaker->rotationOffset(), Vector3::zero());
    EXPECT_EQ(cam->transform()->rotation(), Quaternion::Euler(10, 20, 0));

    // A camera that another component moves each frame shakes around where it was put.
    auto* mover = cam->AddComponent<Mover>();
    mover->lateOrder = 10;
    auto held = shaker->StartShake(2, 4, 0.2f);
    Engine::RunFrames(60);
    EXPECT_EQ(held->CurrentState(), CameraShakeState::Sustained);
    // The mover adds its step to the localPosition it reads, so the rest reaches 3 + 6 = 9 only if
    // last frame's shake offset is no longer in it.
    EXPECT_NEAR(shaker->restPosition().z, 3 + 0.1f * 60, 1e-3f);
    held->StartFadeOut(0.2f);
    Engine::RunFrames(20);
    EXPECT_TRUE(shaker->ShakeInstances().empty());
    // The mover is still running, so the camera is compared with the current rest pose, not a
    // fixed point.
    EXPECT_EQ(cam->transform()->localPosition(), shaker->restPosition());
}

}  // namespace
