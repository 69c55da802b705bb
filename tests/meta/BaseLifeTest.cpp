// The dialog scheduler's draws, the dog's walks, and tapping an inhabitant to follow it with the camera.
#include <gtest/gtest.h>

#include <set>

#include "meta/base/DialogPoint.h"
#include "meta/base/DialogsController.h"
#include "levels/cutpoints/DogBot.h"
#include "meta/base/IsoCameraMover.h"
#include "meta/base/PopulationRaySelector.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Input.h"
#include "support/EngineFixture.h"

namespace {

using BasePopulation::DialogPoint;

// Plays out life in the base frame by frame: dialog points being drawn and timed out, the dog
// walking to a target, and taps choosing whom the camera follows. Timed behaviour is bracketed by
// running frames up to just before an expected change and then waiting a limited number more, with
// 60 frames counted as a second. The selection tests put a camera, a camera rig and one unit into
// the scene and feed simulated fingers through the input layer, a frame at a time.
class BaseLifeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
    }
    DialogPoint* Dialog(const std::string& name) { return SceneObject::Create(name)->AddComponent<DialogPoint>(); }
};

TEST_F(BaseLifeTest, EveryDialogPointIsDrawnOncePerCycleAndADisabledOneNever) {
    auto* dialogs = SceneObject::Create("Dialogs")->AddComponent<DialogsController>();
    DialogPoint* none = nullptr;
    // With no points in the scene a draw must report failure.
    EXPECT_FALSE(dialogs->TryGetDialogPoint(none));
    std::vector<DialogPoint*> points = {Dialog("A"), Dialog("B"), Dialog("C")};
    // Three draws giving three different points means no repeat within a cycle. Running three
    // cycles shows that the pool is refilled when it runs out.
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<DialogPoint*> drawn;
        for (int i = 0; i < 3; ++i) {
            DialogPoint* p = nullptr;
            ASSERT_TRUE(dialogs->TryGetDialogPoint(p));
            drawn.insert(p);
        }
        EXPECT_EQ(drawn.size(), 3u);
    }
    // B waits in the new cycle and is switched off: only A and C come out.
    points[1]->gameObject()->SetActive(false);
    // Ten draws from two remaining points span several refills, so the disabled point must be
    // skipped both in the current cycle and when a new one is made up.
    for (int i = 0; i < 10; ++i) {
        DialogPoint* p = nullptr;
        ASSERT_TRUE(dialogs->TryGetDialogPoint(p));
        EXPECT_NE(p, points[1]);
    }
}

TEST_F(BaseLifeTest, TheSchedulerOpensAPointAndForgetsOneSwitchedOffMidDialog) {
    auto* dialogs = SceneObject::Create("Dialogs")->AddComponent<DialogsController>();
    DialogPoint* point = Dialog("Only");
    // The point is still closed after 540 frames and must open within the next 120, so the first
    // pause ends between 9 and 11 seconds.
    Engine::RunFrames(9 * 60);
    EXPECT_FALSE(point->Active);
    ASSERT_TRUE(Engine::RunUntil([&] { return point->Active; }, 2 * 60));
    EXPECT_EQ(dialogs->ActiveDialog(), point);
    point->gameObject()->SetActive(false);
    // The scheduler gets two frames to notice that its active point is gone and let go of it.
    Engine::RunFrames(2);
    EXPECT_EQ(dialogs->ActiveDialog(), nullptr);
    point->gameObject()->SetActive(true);
    ASSERT_TRUE(Engine::RunUntil([&] { return point->Active; }, 11 * 60));
    // Nobody comes to take it: it closes after the time-out, and opens again after the pause.
    Engine::RunFrames(29 * 60);
    EXPECT_TRUE(point->Active);
    // Open for at least 29 seconds and closed by 31. The same point can then be opened again
    // although it was the last one used.
    ASSERT_TRUE(Engine::RunUntil([&] { return !point->Active; }, 2 * 60));
    EXPECT_EQ(dialogs->ActiveDialog(), nullptr);
    ASSERT_TRUE(Engine::RunUntil([&] { return point->Active; }, 11 * 60));
}

TEST_F(BaseLifeTest, TheDogWalksStraightAndANewGoToReplacesTheTargetSilently) {
    SceneObject* dog = SceneObject::Create("Dog");
    auto* bot = dog->AddComponent<DogBot>();
    Transform* far = SceneObject::Create("Far")->transform();
    far->SetPosition({10, 0, 0});
    Transform* near = SceneObject::Create("Near")->transform();
    near->SetPosition({0, 0, 2});
    int arrived = 0;
    bot->DestinationEvent.AddListener([&] { ++arrived; });
    bot->GoTo(far);
    Engine::RunFrames(60);
    EXPECT_TRUE(bot->IsMoving());
    // Sixty frames carry the dog about 2 units along x, well short of the far target at 10.
    EXPECT_NEAR(dog->transform()->position().x, 2, 0.05f);
    // Given while the dog is still walking. Dropping the far target must not raise the arrival
    // event, which the count of exactly 1 below confirms.
    bot->GoTo(near);
    // From about (2, 0, 0) to (0, 0, 2) is some 2.8 units, or around 85 frames at the pace seen
    // above, so 180 leaves ample room.
    ASSERT_TRUE(Engine::RunUntil([&] { return arrived > 0; }, 3 * 60));
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(bot->IsMoving());
    EXPECT_LT(Vector3::Distance(dog->transform()->position(), near->position()), 1e-4f);
    // Standing on the target for another second must not report the arrival again.
    Engine::RunFrames(60);
    EXPECT_EQ(arrived, 1);
}

class SelectionTest : public BaseLifeTest {
protected:
    void SetUp() override {
        BaseLifeTest::SetUp();
        SceneObject* cam = SceneObject::Create("Camera");
        cam->tag = "MainCamera";
        // From 20 up and 20 back, a 45 degree downward tilt looks straight at the origin, where
        // the unit stands, so it appears in the middle of the screen.
        cam->transform()->SetPosition({0, 20, -20});
        cam->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        cam->AddComponent<Camera>();
        // The rig the mover steers is separate from the tagged camera, which isn't parented to it,
        // so the two can be placed independently.
        SceneObject* root = SceneObject::Create("CameraRoot");
        root->transform()->SetPosition({0, 40, 0});
        SceneObject* pivot = SceneObject::Create("Pivot", root->transform());
        pivot->transform()->SetLocalEulerAngles({45, 0, 0});
        mover = root->AddComponent<IsoCameraMover>();
        mover->Root = root->transform();
        mover->CameraPivot = pivot->transform();
        mover->InputActive = false;
        selector = SceneObject::Create("Selector")->AddComponent<PopulationRaySelector>();
        selector->CameraMover = mover;
        SceneObject* unit = SceneObject::Create("Unit");
        // The collider gives the selector's ray something to hit.
        unit->AddComponent<BoxCollider>()->size = {2, 2, 2};
        target = unit->transform();
    }
    Vector2 ScreenOf(Vector3 p) {
        Vector3 s = Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    IsoCameraMover* mover = nullptr;
    PopulationRaySelector* selector = nullptr;
    Transform* target = nullptr;
};

TEST_F(SelectionTest, ATapFollowsAnInhabitantEmptyGroundStopsAndAPinchCancels) {
    Engine::Step();
    const Vector2 onUnit = ScreenOf(target->position());
    // Press and release fall in separate frames, so the selector sees each of them.
    Input::SimulatePointerDown(1, onUnit);
    Engine::Step();
    Input::SimulatePointerUp(1, onUnit);
    Engine::Step();
    EXPECT_EQ(mover->FollowTarget(), target);

    // A tap that becomes a pinch changes nothing, even when a finger is lifted last.
    const Vector2 empty{50, 50};
    // Finger 1 stays down on empty ground while finger 2 comes and goes, and is lifted last. On
    // its own that release would look like a tap on nothing and end the following.
    Input::SimulatePointerDown(1, empty);
    Engine::Step();
    Input::SimulatePointerDown(2, {300, 300});
    Engine::Step();
    Input::SimulatePointerUp(2, {300, 300});
    Engine::Step();
    Input::SimulatePointerUp(1, empty);
    Engine::Step();
    EXPECT_EQ(mover->FollowTarget(), target);

    // The same finger at the same spot, this time without a second one: now it is a plain tap on
    // empty ground and the target is cleared.
    Input::SimulatePointerDown(1, empty);
    Engine::Step();
    Input::SimulatePointerUp(1, empty);
    Engine::Step();
    EXPECT_EQ(mover->FollowTarget(), nullptr);
}

}  // namespace
