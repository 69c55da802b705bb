/*
 * These tests drive a camera that works through a queue of targets. Static calls add entries and
 * the camera takes them as frames run, so each check comes after a set number of frames. An entry
 * carries a lock time, counted from the moment it becomes current, and a fly time: 0 arrives at
 * once, and a negative one makes the camera follow the target. Timings assume 60 frames to the
 * second and leave a few frames of margin around each switch.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"
#include "support/NearVector.h"

#include "actors/cameras/MainCamera.h"
#include "actors/cameras/MainCameraCallWrapper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {
// Each test starts with a camera following the anchor at (0, 2, -5). The point lies well away from
// it and is turned 90 degrees, so both travel and rotation show.
class MainCameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        anchor = SceneObject::Create("PlayerAnchor")->transform();
        anchor->SetPosition({0, 2, -5});
        point = SceneObject::Create("Point")->transform();
        point->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
        // The batch stays open to the end of SetUp, so the follow target and damping are in place
        // before it closes.
        CreationBatch batch;
        camera = SceneObject::Create("MainCamera")->AddComponent<MainCamera>();
        camera->FollowTarget = anchor;
        // Negative damping means snapping: the camera stands exactly on a moved target one frame
        // later.
        camera->FollowDamping = -1;
    }
    void TearDown() override { EngineTest::TearDown(); }
    Vector3 CameraPosition() const { return camera->transform()->position(); }

    Transform* anchor = nullptr;
    Transform* point = nullptr;
    MainCamera* camera = nullptr;
};
}  // namespace

TEST_F(MainCameraTest, FollowTargetIsTakenAtCreationAndSnappedTo) {
    Engine::RunFrames(1);
    EXPECT_EQ(camera->GetTarget(), anchor);
    EXPECT_EQ(camera->MovementValue(), 1.0f);
    ExpectNear(CameraPosition(), anchor->position());
    anchor->SetPosition({3, 2, -5});
    Engine::RunFrames(1);
    ExpectNear(CameraPosition(), {3, 2, -5});
    EXPECT_EQ(MainCamera::GetLastTarget(), anchor);
}

TEST_F(MainCameraTest, TimedFlightThenHeldForItsLockTimeThenNextEntry) {
    Engine::RunFrames(1);
    // Lock time 2 s, fly time 1 s. The flight is part of the lock, so the camera rests on the
    // point for about one second.
    MainCamera::SetTarget(point, 2, 1);
    MainCamera::SetTarget(anchor, 0, -1);
    EXPECT_EQ(camera->QueuedCount(), 2);
    const Vector3 start = CameraPosition();

    Engine::RunFrames(1);  // taken; first step of the flight
    EXPECT_EQ(camera->GetTarget(), point);
    Engine::RunFrames(29);
    // 30 of 60 flight frames have run, so the camera is near (5, 1, -2.5), the middle of the way.
    ExpectNear(CameraPosition(), Vector3::Lerp(start, point->position(), 0.5f), 0.05f);
    Engine::RunFrames(31);
    ExpectNear(CameraPosition(), point->position());
    EXPECT_LT(Quaternion::Angle(camera->transform()->rotation(), point->rotation()), 0.01f);

    Engine::RunFrames(55);  // ~1.9 s after it became current: still held
    EXPECT_EQ(camera->GetTarget(), point);
    // 126 frames, or 2.1 s, have now passed since the point was taken, so the 2 s lock is over.
    Engine::RunFrames(10);
    EXPECT_EQ(camera->GetTarget(), anchor);
}

TEST_F(MainCameraTest, SetTargetAndReturnGoesBackToTheRememberedTarget) {
    Engine::RunFrames(1);
    MainCamera::SetTargetAndReturn(point, 3, 0.5f);
    // The point was queued just now, yet the last target is the anchor, because the return entry
    // stands behind it.
    EXPECT_EQ(MainCamera::GetLastTarget(), anchor);
    Engine::RunFrames(60 * 3 - 5);
    EXPECT_EQ(camera->GetTarget(), point);
    Engine::RunFrames(10);
    EXPECT_EQ(camera->GetTarget(), anchor);
    Engine::RunFrames(1);
    ExpectNear(CameraPosition(), anchor->position());  // follow mode, snapping
}

TEST_F(MainCameraTest, ForceDropsTheFlightAndAQueuedDestroyedTargetIsSkipped) {
    Engine::RunFrames(1);
    MainCamera::SetTarget(point, 5, 2);
    Engine::RunFrames(10);
    EXPECT_EQ(camera->GetTarget(), point);

    auto* other = SceneObject::Create("Other")->transform();
    other->SetPosition({-4, 1, 1});
    // The point still had most of its 5 s lock to run; the forced target does not wait for it.
    MainCamera::SetTargetForce(other, 0);
    Engine::RunFrames(1);
    EXPECT_EQ(camera->GetTarget(), other);
    ExpectNear(CameraPosition(), other->position());

    // Followed targets count as arrived after 1 / MovementSpeed = 2 s; a queued one waits until then.
    auto* doomed = SceneObject::Create("Doomed")->transform();
    MainCamera::SetTarget(doomed, 0, -1);
    MainCamera::SetTarget(point, 0, 0);
    Destroy(doomed->gameObject());
    Engine::RunFrames(100);
    EXPECT_EQ(camera->GetTarget(), other);
    // 126 frames since the forced target was taken, just past the 120 that make 2 s.
    Engine::RunFrames(25);
    // The destroyed entry became current as none and was passed over; fly time 0 arrives at once.
    EXPECT_EQ(camera->GetTarget(), point);
    ExpectNear(CameraPosition(), point->position());
}

TEST_F(MainCameraTest, DampedFollowApproachesAndStaticCallsWithoutCameraDoNothing) {
    Engine::RunFrames(1);
    MainCamera::SetDamping(2);
    anchor->SetPosition({0, 2, 5});
    Engine::RunFrames(1);
    const float k = 2 * Time::deltaTime();
    // At 60 frames a second k is about 0.033, so z goes from -5 to about -4.67 in one frame.
    ExpectNear(CameraPosition(), Vector3::Lerp({0, 2, -5}, {0, 2, 5}, k));

    auto* wrapper = SceneObject::Create("Wrapper")->AddComponent<MainCameraCallWrapper>();
    wrapper->ReturnTime = 1;
    wrapper->SetTargetTimeAndReturn(point);
    // One call makes two entries: the point and the way back.
    EXPECT_EQ(camera->QueuedCount(), 2);

    Destroy(camera->gameObject());
    Engine::RunFrames(1);
    MainCamera::SetTarget(point, 1, 1);
    MainCamera::SetTargetForce(point, 1);
    EXPECT_EQ(MainCamera::GetLastTarget(), nullptr);
}
