// The level lessons and the training target: the aid-kit lesson hurts, hands a kit only to a player who
// has none and ends on the next health change with the aid-kit control on screen; the grenade guide takes
// the grenade in hand; a training target falls once.
#include "levels/ScriptedLevelFixture.h"

#include "actors/player/PlayerControllsUI.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Shelter.h"
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "frame/player/PlayerEquipmentData.h"
#include "levels/tutorials/AIDUsageTutorial.h"
#include "levels/tutorials/ThrowGrenadeTutorial.h"
#include "levels/tutorials/ShootTarget.h"
#include "platform/ui/Ui.h"

// Runs the lessons inside a loaded level, so the player, canvas and controls come from the scene
// while each test adds its own lesson object.
class LevelTutorialsTest : public ScriptedLevelTest {
protected:
    void SetUp() override {
        ScriptedLevelTest::SetUp();
        Load("Level_1_2");
    }
    // Builds the lesson with its canvas and a hidden pointer assigned while the batch is open. The
    // pointer starts inactive so that a test seeing it active knows the lesson showed it.
    AIDUsageTutorial* Lesson() {
        CreationBatch batch;
        auto* lesson = SceneObject::Create("AidLesson")->AddComponent<AIDUsageTutorial>();
        lesson->Canvas = canvas;
        auto* pointer = RectTransform::Create("AidPointer", canvas->transform());
        lesson->AIDPointer = pointer->gameObject()->AddComponent<Image>();
        pointer->gameObject()->SetActive(false);
        return lesson;
    }
};

TEST_F(LevelTutorialsTest, TheAidLessonHurtsPointsAtTheShownControlAndEndsOnAnyHealthChange) {
    // Any stock above zero will do; 3 makes an unwanted gift visible as 4.
    PlayerEquipmentData::SetItemCount("UsageItem_AIDKit", 3);
    // Out in the open, where the hurt reaches him.
    ASSERT_TRUE(Engine::RunUntil([&] { return player->CombatController->TargetShelter && player->CombatController->IsReady; }, 600));
    // The wait above also guarantees that TargetShelter is set before it is dereferenced here.
    player->CombatController->TargetShelter->Type = Shelter::ShelterType::Empty;
    IHealth* health = player->Health();
    ASSERT_NE(health, nullptr);
    // Read before the lesson exists, so the later comparison measures exactly the 50 points the
    // lesson takes.
    const float full = health->Health();
    AIDUsageTutorial* lesson = Lesson();
    int hurts = 0;
    lesson->NeedDamageEvent.AddListener([&] { ++hurts; });
    Engine::RunFrames(30);
    EXPECT_FALSE(ControlsShown());
    // The lesson hides the controls first and reaches its waiting state later, so this polls for
    // up to 360 frames instead of assuming a fixed length.
    ASSERT_TRUE(Engine::RunUntil([&] { return lesson->_waitUsage; }, 60 * 6));
    EXPECT_EQ(hurts, 1);
    EXPECT_NEAR(health->Health(), full - 50, 1e-3f);
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("UsageItem_AIDKit"), 3) << "a kit added to a player who had some";
    Engine::RunFrames(20);
    EXPECT_TRUE(ControlsShown()) << "the lesson waits on a control that is hidden";
    EXPECT_TRUE(lesson->AIDPointer->gameObject()->activeSelf());

    // A further loss ends it as well as the kit's heal would.
    auto* damageable = dynamic_cast<IDamageable*>(player->_iHealth.Get());
    DamageData more;
    more.Type = DamageTypes::RifleLight;
    // A small loss is enough, since the lesson reacts to the change itself and not to its size or
    // direction.
    more.Value = 5;
    damageable->OnDamage(more);
    ASSERT_TRUE(Engine::RunUntil([&] { return lesson->IsDone(); }, 10));
    EXPECT_FALSE(lesson->AIDPointer->gameObject()->activeSelf());
    EXPECT_TRUE(ControlsShown());
}

TEST_F(LevelTutorialsTest, AnAidLessonForAPlayerWithoutKitsGivesOne) {
    PlayerEquipmentData::SetItemCount("UsageItem_AIDKit", 0);
    AIDUsageTutorial* lesson = Lesson();
    // With a stock of 0 the lesson must raise it to exactly 1 by the time it starts waiting.
    ASSERT_TRUE(Engine::RunUntil([&] { return lesson->_waitUsage; }, 60 * 6));
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("UsageItem_AIDKit"), 1);
    // Pressing the kit ends it even when no health changes.
    PlayerEquipmentData::SetItemCount("UsageItem_AIDKit", 0);
    // The count falling from 1 to 0 is the only signal given here, so the lesson has to watch the
    // stock as well as the health.
    ASSERT_TRUE(Engine::RunUntil([&] { return lesson->IsDone(); }, 10));
}

TEST_F(LevelTutorialsTest, AnAidLessonStoppedHalfwayGivesTheControlsBack) {
    AIDUsageTutorial* lesson = Lesson();
    Engine::RunFrames(30);
    EXPECT_FALSE(ControlsShown());
    // Destroyed while the controls are still hidden, so the lesson's teardown has to restore them;
    // otherwise the player would be left without controls. The frames that follow give the
    // teardown time to run.
    Destroy(lesson->gameObject());
    Engine::RunFrames(30);
    EXPECT_TRUE(ControlsShown());
}

TEST_F(LevelTutorialsTest, TheGrenadeGuideTakesTheGrenadeAndLocksSwapping) {
    ThrowGrenadeTutorial* lesson = nullptr;
    SceneObject* loker = nullptr;
    {
        // The inner block closes the batch before any frame runs, with Player and Loker already
        // assigned.
        CreationBatch batch;
        lesson = SceneObject::Create("GrenadeLesson")->AddComponent<ThrowGrenadeTutorial>();
        lesson->Player = player;
        loker = SceneObject::Create("Loker");
        // Starts inactive, so finding it active two frames later proves that the lesson switched
        // it on.
        loker->SetActive(false);
        lesson->Loker = loker;
    }
    Engine::RunFrames(2);
    EXPECT_TRUE(loker->activeSelf());
    lesson->OnGrenageSlotClick();
    EXPECT_FALSE(loker->activeSelf());
    // The lock is in place right after the click, while the swap to the grenade is still allowed
    // to finish.
    EXPECT_FALSE(player->EquipController->CanSwapWeapon);
    // SelectedSlot is read only once SwapAction has cleared, because the swap takes several
    // frames.
    ASSERT_TRUE(Engine::RunUntil([&] { return !player->EquipController->SwapAction; }, 300));
    EXPECT_EQ(player->EquipController->SelectedSlot, 2);
}

// Needs only the engine, since the target is driven by direct OnDamage calls and no level is
// loaded.
class ShootTargetTest : public EngineTest {};

TEST_F(ShootTargetTest, ATargetWithoutHealthFallsAtTheFirstHitAndOnlyOnce) {
    auto* target = SceneObject::Create("Target")->AddComponent<ShootTarget>();
    int hits = 0, deaths = 0;
    std::vector<float> healths;
    target->HitEventPhysics.AddListener([&](Vector3, Vector3, Transform*) { ++hits; });
    target->DeadEventPhysics.AddListener([&](Vector3, Vector3, Transform*) { ++deaths; });
    // Records every reported value, so the test sees the order of changes and not just the last
    // one.
    target->IHealthChangedEvent().AddListener([&](float h) { healths.push_back(h); });
    DamageData shot;
    shot.Value = 10;
    target->OnDamage(shot);
    EXPECT_TRUE(target->IsComplete());
    // The second hit still counts and still lowers health, from -10 to -20, but must not raise the
    // death event again. Health starts at 0 and is not clamped there.
    target->OnDamage(shot);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(healths, (std::vector<float>{-10, -20}));
    EXPECT_EQ(target->GetProgress(), 1.0f);
}
