// The menu's small helpers: the daily notification, the finger-turned model and the player preview.
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <chrono>

#include "content/scenes/FrameSingletons.h"
#include "frame/player/UserData.h"
#include "meta/menu/NotificationsController.h"
#include "meta/menu/PlayerPreview.h"
#include "meta/menu/TouchObjectRotator.h"
#include "platform/core/Engine.h"
#include "platform/core/Os.h"
#include "platform/core/Screen.h"
#include "platform/sdk/NotificationsSdk.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Input.h"

using namespace std::chrono;

namespace {
// Checks three independent menu components by what they leave behind: the stored notification id
// and the SDK's call trace, the angles of the turned model, and the preview's update count. Clock,
// screen, input and SDK are shared by the whole process, so the fixtures put them in a known state
// and clear them afterwards. Dates are UTC time points in December 2026, which brings the year's
// end within reach of a plain day number.
Os::TimePoint At(int day, int hour, int minute) {
    return Os::TimePoint(sys_days{year{2026} / December / day} + hours(hour) + minutes(minute));
}

class NotificationsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests count on a fresh SDK: the first id is 1 and the trace is compared from its
        // first entry.
        NotificationsSdk::Reset();
    }
    void TearDown() override {
        // The override would outlast the test that set it, and later tests would read its time.
        Os::SetUtcOverride(std::nullopt);
        NotificationsSdk::Reset();
        EngineTest::TearDown();
    }
};
}  // namespace

TEST_F(NotificationsTest, FiresAtSixTodayUntilThreeAndTomorrowFromThreeOn) {
    // 14:59 and 15:00 sit on either side of the cut, three hours before the firing time. 19:00
    // shows that a time already past six also moves to the next day.
    const struct {
        int hour, minute, day;
    } cases[] = {{0, 0, 27}, {14, 59, 27}, {15, 0, 28}, {19, 0, 28}, {23, 59, 28}};
    for (const auto& c : cases)
        EXPECT_EQ(NotificationsController::FireTime(At(27, c.hour, c.minute)), At(c.day, 18, 0)) << c.hour << ":" << c.minute;
    // The last day of the year rolls into the next.
    EXPECT_EQ(NotificationsController::FireTime(At(31, 16, 0)), Os::TimePoint(sys_days{year{2027} / January / 1} + hours(18)));
}

TEST_F(NotificationsTest, OneNotificationIsKeptScheduledAndADeliveredOneIsReplaced) {
    // A fixed time makes the first send and the update after it see the same moment.
    Os::SetUtcOverride(Os::Clock::now());
    auto* controller = SceneObject::Create("Notifications")->AddComponent<NotificationsController>();
    Engine::RunFrames(1);
    EXPECT_EQ(PreferenceStore::GetInt(NotificationsController::IdKey, -1), 1);

    controller->OnApplicationPause(true);  // to the background: the scheduled one is moved, not doubled
    controller->OnApplicationPause(false);
    EXPECT_EQ(PreferenceStore::GetInt(NotificationsController::IdKey, -1), 1);

    // The longest wait is 27 hours, from 15:00 to 18:00 the next day, so 30 hours lies past the
    // firing time at whatever hour the test runs.
    Os::SetUtcOverride(Os::Clock::now() + hours(30));  // it has been shown
    controller->OnApplicationPause(true);
    EXPECT_EQ(PreferenceStore::GetInt(NotificationsController::IdKey, -1), 2);

    NotificationsSdk::SetAvailable(false);  // no answer about it: a new one
    controller->OnApplicationPause(true);
    EXPECT_EQ(PreferenceStore::GetInt(NotificationsController::IdKey, -1), 3);
    controller->RemoveEnergyIsFullNotification();
    // The default is 0 here, unlike above, so the check passes only if -1 was really stored and
    // not when the key is missing.
    EXPECT_EQ(PreferenceStore::GetInt(NotificationsController::IdKey, 0), -1);

    const std::vector<std::string> trace = NotificationsSdk::Trace();
    // Returning from the background adds no entry. The delivered notification is cancelled before
    // 2 is sent, while 2, about which the SDK gives no answer, is replaced without a cancel. The
    // assert also guards the indexing below.
    ASSERT_EQ(trace.size(), 7u);
    EXPECT_EQ(trace[0], "RegisterChannel DefaultChannel");
    // rfind(text, 0) == 0 tests for a prefix, so the rest of the entry is left unchecked.
    EXPECT_EQ(trace[1].rfind("Send 1 Energy is full ", 0), 0u) << trace[1];
    EXPECT_EQ(trace[2].rfind("Update 1 Energy is full ", 0), 0u) << trace[2];
    EXPECT_EQ(trace[3], "Cancel 1");
    EXPECT_EQ(trace[4].rfind("Send 2 ", 0), 0u) << trace[4];
    EXPECT_EQ(trace[5].rfind("Send 3 ", 0), 0u) << trace[5];
    EXPECT_EQ(trace[6], "Cancel 3");
}

namespace {
class RotatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1000, 600);
        Input::Reset();
        model = SceneObject::Create("Model")->transform();
        rotator = SceneObject::Create("Picture")->AddComponent<TouchObjectRotator>();
        rotator->Target = model;
        Engine::RunFrames(1);
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
        EngineTest::TearDown();
    }
    // Each event gets its own frame, so the rotator meets press, move and release one at a time.
    // The helper expects the drag to be accepted, so one that must be ignored has to be played out
    // by hand.
    void Drag(Vector2 from, Vector2 to) {
        Input::SimulatePointerDown(Input::MousePointerId, from);
        Engine::RunFrames(1);
        Input::SimulatePointerMove(Input::MousePointerId, to);
        Engine::RunFrames(1);
        EXPECT_TRUE(rotator->IsUserRotating());
        Input::SimulatePointerUp(Input::MousePointerId, to);
        Engine::RunFrames(1);
    }
    Transform* model = nullptr;
    TouchObjectRotator* rotator = nullptr;
};
}  // namespace

TEST_F(RotatorTest, HalfTheScreenWidthTurnsByHalfTheAngleAndPitchStopsAtEighty) {
    Drag({200, 300}, {700, 300});  // rightwards: yaw goes down, wrapped into [0, 360)
    // 500 of 1000 pixels give 45 degrees, and 0 - 45 wraps to 315.
    EXPECT_NEAR(rotator->CurrentRotation().y, 315, 1e-3f);
    EXPECT_NEAR(model->eulerAngles().y, 315, 1e-2f);
    EXPECT_FALSE(rotator->IsUserRotating());

    Drag({500, 0}, {500, 600});
    Drag({500, 0}, {500, 600});
    // Vertical pixels are scaled by the width too: 600 of 1000 give 54 degrees, so the two drags
    // ask for 108 and stop at 80.
    EXPECT_NEAR(rotator->CurrentRotation().x, 80, 1e-3f);
    Drag({500, 600}, {500, 0});
    // The way back starts from the limit: 80 - 54 = 26, where an unclamped sum would give 108 - 54
    // = 54.
    EXPECT_NEAR(rotator->CurrentRotation().x, 26, 1e-3f);

    // Tied to its picture, a drag elsewhere leaves the model as it is.
    rotator->CheckPointerOnUI = true;
    const Vector3 before = rotator->CurrentRotation();
    Input::SimulatePointerDown(Input::MousePointerId, {100, 100});
    Engine::RunFrames(1);
    Input::SimulatePointerMove(Input::MousePointerId, {600, 100});
    Engine::RunFrames(1);
    EXPECT_FALSE(rotator->IsUserRotating());
    // Had the drag been accepted, its 500 pixels would have turned the yaw by another 45 degrees.
    EXPECT_NEAR(rotator->CurrentRotation().y, before.y, 1e-2f);
    Input::SimulatePointerUp(Input::MousePointerId, {600, 100});
    Engine::RunFrames(1);
}

using PlayerPreviewTest = EngineTest;

TEST_F(PlayerPreviewTest, ReloadsForItsOwnCharacterOnly) {
    // Has to come first, since the next line reads UserData::Instance.
    PlaceFrameSingletons();
    PlayerEquipmentData* record = UserData::Instance->EquipmentData.Get();
    ASSERT_NE(record, nullptr);
    auto* preview = SceneObject::Create("Preview")->AddComponent<PlayerPreview>();
    Engine::RunFrames(1);
    EXPECT_EQ(preview->Updates(), 1);  // at once when enabled
    record->SetItemToSlot("Weapon_SPAS", PlayerEquipmentData::SlotTypes::ShotgunSlot);
    // No frame runs between the change and this check, so the preview has to update within the
    // SetItemToSlot call itself.
    EXPECT_EQ(preview->Updates(), 2);
    preview->UpdatePreview(1, PlayerEquipmentData::SlotTypes::MainSlot);  // another character
    EXPECT_EQ(preview->Updates(), 2);
    preview->gameObject()->SetActive(false);
    // The same record raised the count while the preview was active, so an unchanged count here
    // comes from switching it off.
    record->SetItemToSlot("Weapon_UMP", PlayerEquipmentData::SlotTypes::MainSlot);
    EXPECT_EQ(preview->Updates(), 2);  // no longer listening
}
