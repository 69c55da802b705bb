// The base camera: zoom limits that keep the look point, glides and follows, pans clamped to the bounds,
// and one finger held after a pinch that does not pan.
#include <gtest/gtest.h>

#include "meta/base/IsoCameraMover.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Input.h"
#include "support/EngineFixture.h"

namespace {

// Drives a camera rig through engine frames and judges it by the ground point it looks at, not by
// its own position. Each test starts from the same rig, 50 above the ground and pitched down by 50
// degrees. SetZoom is checked at once, while glides, follows and simulated fingers are checked
// after the frames they need. The screen size is fixed because pans are worked out as fractions of
// its width.
class IsoCameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        SceneObject* root = SceneObject::Create("CameraRoot");
        root->transform()->SetPosition({0, 50, 0});
        SceneObject* pivot = SceneObject::Create("Pivot", root->transform());
        pivot->transform()->SetLocalEulerAngles({50, 0, 0});
        // The batch lives until SetUp returns, so Root and CameraPivot are assigned while it is
        // still open.
        CreationBatch batch;
        mover = root->AddComponent<IsoCameraMover>();
        mover->Root = root->transform();
        mover->CameraPivot = pivot->transform();
    }
    // Needs the mover to exist already, and a second call would replace its Bounds. The object has
    // no parent, so centre is a world position.
    void Box(Vector3 centre, Vector3 size) {
        SceneObject* o = SceneObject::Create("Bounds");
        o->transform()->SetPosition(centre);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        mover->Bounds = box;
    }
    IsoCameraMover* mover = nullptr;
};

TEST_F(IsoCameraTest, ZoomStopsAtItsLimitsAndTheLookPointStays) {
    const Vector3 look = mover->GetLookPointPosition();
    EXPECT_NEAR(look.y, 0, 1e-4);
    // The view points 40 degrees away from straight down, so from a height of 50 it meets the
    // ground 50 * tan 40, about 41.95, ahead.
    EXPECT_NEAR(look.z, 50 * std::tan(40 * Mathf::Deg2Rad), 1e-3);
    struct Case {
        float asked, zoom;
    };
    // 120 is cut to 90, 10 is raised to 30 and 45 passes through. The look point is compared with
    // the first one each time, so small shifts cannot add up unseen.
    for (Case c : {Case{120, 90}, Case{10, 30}, Case{45, 45}}) {
        mover->SetZoom(c.asked);
        EXPECT_NEAR(mover->GetZoom(), c.zoom, 1e-4) << c.asked;
        EXPECT_LT(Vector3::Distance(mover->GetLookPointPosition(), look), 1e-3f) << c.asked;
    }
    mover->SetZoomSmooth(80, 1);
    Engine::RunFrames(30);
    // The glide starts from 45, the last case's zoom. Halfway to 80 is 62.5, and the range leaves
    // room for an eased curve.
    EXPECT_GT(mover->GetZoom(), 50);
    EXPECT_LT(mover->GetZoom(), 75);
    Engine::RunFrames(40);
    EXPECT_NEAR(mover->GetZoom(), 80, 1e-3);
    EXPECT_LT(Vector3::Distance(mover->GetLookPointPosition(), look), 1e-3f);
}

TEST_F(IsoCameraTest, ANearTargetIsReachedAtOnceAFarOneInTheGlideTime) {
    Engine::Step();
    const Vector3 look = mover->GetLookPointPosition();
    Transform* near = SceneObject::Create("Near")->transform();
    near->SetPosition(look + Vector3{0.05f, 0, 0});
    mover->SetFollowTarget(near);
    Engine::Step();
    EXPECT_LT(Vector3::Distance(mover->GetLookPointPosition(), near->position()), 1e-3f);

    Transform* far = SceneObject::Create("Far")->transform();
    far->SetPosition(near->position() + Vector3{5, 0, 0});
    mover->SetFollowTarget(far);
    Engine::RunFrames(30);
    // A steady glide would have 2.5 of the 5 units left here; the range only asks that the camera
    // is under way and not yet there.
    const float half = Vector3::Distance(mover->GetLookPointPosition(), far->position());
    EXPECT_GT(half, 1);
    EXPECT_LT(half, 4);
    Engine::RunFrames(31);
    EXPECT_LT(Vector3::Distance(mover->GetLookPointPosition(), far->position()), 1e-3f);
    // It keeps following.
    far->SetPosition(far->position() + Vector3{0, 0, 3});
    // This jump of 3 is far more than the 0.05 above, yet one step covers it: after the glide the
    // camera stays on its target and starts no new one.
    Engine::Step();
    EXPECT_LT(Vector3::Distance(mover->GetLookPointPosition(), far->position()), 1e-3f);
    // One finger does not pan while following.
    Input::SimulatePointerDown(1, {600, 300});
    Engine::Step();
    Input::SimulatePointerMove(1, {900, 300});
    Engine::Step();
    EXPECT_LT(Vector3::Distance(mover->GetLookPointPosition(), far->position()), 1e-3f);
}

TEST_F(IsoCameraTest, APanStopsAtTheBoundsAndAFingerLeftFromAPinchDoesNotPan) {
    Engine::Step();
    const Vector3 look = mover->GetLookPointPosition();
    Box(look, {20, 1, 20});
    // A quarter of the screen width at zoom 50 moves 12.5 m; the box allows 10.
    Input::SimulatePointerDown(1, {640, 300});
    Engine::Step();
    Input::SimulatePointerMove(1, {320, 300});
    Engine::Step();
    EXPECT_NEAR(mover->GetLookPointPosition().x, look.x + 10, 1e-3);
    Input::SimulatePointerMove(1, {480, 300});
    Engine::Step();
    // Going back from 320 to 480 is an eighth of the width, 6.25 m, and 10 - 6.25 = 3.75. The pan
    // counts from the clamped position, so the 2.5 m the box refused are not made up first.
    EXPECT_NEAR(mover->GetLookPointPosition().x, look.x + 3.75f, 1e-3);
    Input::SimulatePointerUp(1, {480, 300});
    Engine::Step();

    // Pinch, lift one finger, drag the other: no pan until every finger is lifted.
    const Vector3 before = mover->GetLookPointPosition();
    const float zoom = mover->GetZoom();
    Input::SimulatePointerDown(1, {500, 300});
    Input::SimulatePointerDown(2, {700, 300});
    Engine::Step();
    // The fingers part from 200 to 400 pixels around the same midpoint, x = 600, so the zoom
    // changes without a sideways pull on the look point.
    Input::SimulatePointerMove(1, {400, 300});
    Input::SimulatePointerMove(2, {800, 300});
    Engine::Step();
    EXPECT_NE(mover->GetZoom(), zoom);
    Input::SimulatePointerUp(2, {800, 300});
    Engine::Step();
    // Read after the frame that sees the lift, so the drag below is judged on its own.
    const Vector3 afterPinch = mover->GetLookPointPosition();
    EXPECT_LT(Vector3::Distance(Vector3{afterPinch.x, 0, afterPinch.z}, Vector3{before.x, 0, before.z}), 1e-3f);
    Input::SimulatePointerMove(1, {100, 300});
    Engine::Step();
    EXPECT_LT(Vector3::Distance(mover->GetLookPointPosition(), afterPinch), 1e-3f);
}

}  // namespace
