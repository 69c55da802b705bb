// The third mission's scripted level and its scenes: the charge, the dog offer, the cobra and the timing
// shot, each ending with the player handed back.
#include "levels/ScriptedLevelFixture.h"

#include "actors/enemies/CobraController.h"
#include "characters/HumanoidMotion.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "content/scenes/ScriptedScenes.h"
#include "frame/ui/DialogPopup.h"
#include "levels/cutpoints/CutPoint_C4.h"
#include "levels/cutpoints/DogBot.h"
#include "levels/cutpoints/DogUnlockCutscene.h"
#include "levels/scenes/CobraCutscene.h"
#include "levels/scenes/TimingShotGame.h"

namespace {
class ScriptedScenesTest : public ScriptedLevelTest {
protected:
    void SetUp() override {
        ScriptedLevelTest::SetUp();
        // Load waits for the controls to show, so the soldiers are removed once the level is under
        // way. The five frames after that let the level take in their deaths before a test starts
        // a scene.
        Load("Level_3_4");
        ClearActiveSoldiers();
        Engine::RunFrames(5);
    }
};
}  // namespace

TEST_F(ScriptedScenesTest, TheChargeIsSetTheBarricadeBlownAndThePlayerInTheNextCover) {
    auto* c4 = FindObjectOfType<CutPoint_С4>(true);
    ASSERT_NE(c4, nullptr);
    SceneObject* barricade = nullptr;
    // Looked up by name and kept from before the blast, so the same object can be checked
    // afterwards.
    for (SceneObject* o : AllSceneObjects())
        if (o->name == "Barricade") barricade = o;
    ASSERT_NE(barricade, nullptr);
    std::vector<std::string> order;
    // The pairs hold pointers, so the listeners land on the scene's own events and not on copies.
    // Each listener takes its name by value, because the loop variable is gone by the time the
    // event is raised.
    for (auto [e, name] : std::vector<std::pair<SceneEvent<>*, const char*>>{
             {&c4->StartEvent, "start"}, {&c4->TakeEvent, "take"}, {&c4->PlaceEvent, "place"},
             {&c4->PlaceEndEvent, "placed"}, {&c4->ExplodeEvent, "explode"}, {&c4->EndEvent, "end"}})
        e->AddListener([&order, n = name] { order.push_back(n); });
    // Called directly, so the test need not wait for the player to walk into the shelter. The dog
    // tests start their scene the same way.
    c4->OnShelterEnter(player->gameObject());
    // Up to 2400 frames, forty seconds at 60 a second, for the whole sequence.
    ASSERT_TRUE(Engine::RunUntil([&] { return c4->IsComplete(); }, 60 * 40));
    EXPECT_EQ(order, (std::vector<std::string>{"start", "take", "place", "placed", "explode", "end"}));
    EXPECT_FALSE(barricade->activeSelf());
    EXPECT_EQ(player->Motion ? player->Motion->Target.Get() : nullptr, c4->NextWaypoint.Get());
    // The timing shot takes over where the charge left the player.
    auto* game = FindObjectOfType<TimingShotGame>(true);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->gameObject()->activeInHierarchy());
    // The controls must still be hidden, since the charge leads straight into the timing shot;
    // that is why ExpectHandedBack is not called here.
    EXPECT_FALSE(ControlsShown());
}

TEST_F(ScriptedScenesTest, ARefusedDogEndsAtOnceAndTheDogStays) {
    auto* scene = FindObjectOfType<DogUnlockCutscene>(true);
    ASSERT_NE(scene, nullptr);
    // Taken before the scene starts and compared exactly later, so even a small step by the dog
    // fails the test.
    const Vector3 dogAt = scene->Dog->transform()->position();
    bool ended = false;
    scene->EndEvent.AddListener([&] { ended = true; });
    scene->OnShelterEnter(player->gameObject());
    DialogPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    offer->Reply(0);
    // A single frame is allowed: a refusal has no walk or animation to wait for.
    Engine::RunFrames(1);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(scene->IsComplete());
    EXPECT_EQ(scene->Dog->transform()->position(), dogAt);
    ExpectHandedBack("dog refused");
}

TEST_F(ScriptedScenesTest, ATakenDogWalksToItsPointAndSniffs) {
    auto* scene = FindObjectOfType<DogUnlockCutscene>(true);
    bool ended = false;
    scene->EndEvent.AddListener([&] { ended = true; });
    scene->OnShelterEnter(player->gameObject());
    DialogPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    offer->Reply(DogUnlockCutscene::Success);
    ASSERT_TRUE(Engine::RunUntil([&] { return scene->_isDogDestination; }, 60 * 20));
    // Checks the position as well as the flag: the dog must stand within a hundredth of a unit of
    // its point.
    EXPECT_LT((scene->Dog->transform()->position() - scene->DogTakePoint->position()).magnitude(), 0.01f);
    ASSERT_TRUE(Engine::RunUntil([&] { return ended; }, 60 * 8));
    // Checked right when the scene ends, before ExpectHandedBack runs 30 more frames in which the
    // animator could move on.
    EXPECT_TRUE(scene->Dog->GetAnimator->GetCurrentAnimatorStateInfo(0).IsName("SnifSnif"));
    ExpectHandedBack("dog taken");
}

TEST_F(ScriptedScenesTest, ADogSceneSwitchedOffBeforehandIsCompleteAndPlaysNothing) {
    auto* scene = FindObjectOfType<DogUnlockCutscene>(true);
    scene->Disable();
    EXPECT_TRUE(scene->IsComplete());
    EXPECT_EQ(scene->GetShelter->Type, Shelter::ShelterType::Empty);
    EXPECT_FALSE(scene->gameObject()->activeSelf());
    scene->OnShelterEnter(player->gameObject());
    // Over three seconds, to give an offer time to appear if the scene had started in spite of
    // being disabled.
    Engine::RunFrames(200);
    EXPECT_EQ(FindObjectOfType<DialogPopup>(), nullptr);
    EXPECT_TRUE(ControlsShown());
}

TEST_F(ScriptedScenesTest, TheCobraRearsUpAndTheCameraComesBack) {
    auto* scene = FindObjectOfType<CobraCutscene>(true);
    ASSERT_NE(scene, nullptr);
    bool ended = false;
    scene->EndEvent.AddListener([&] { ended = true; });
    scene->Play();
    Engine::RunFrames(2);
    EXPECT_FALSE(ControlsShown());
    // Waiting for the camera to reach the scene's point first gives the later check its meaning:
    // without it, a camera that had stayed on the player throughout would pass.
    ASSERT_TRUE(Engine::RunUntil([&] { return MainCamera::GetLastTarget() == scene->CameraPoint.Get(); }, 60 * 20));
    ASSERT_TRUE(Engine::RunUntil([&] { return ended; }, 60 * 10));
    ExpectHandedBack("cobra");
}

TEST_F(ScriptedScenesTest, ACobraShotOnItsWayDoesNotHoldTheScene) {
    auto* scene = FindObjectOfType<CobraCutscene>(true);
    bool ended = false;
    scene->EndEvent.AddListener([&] { ended = true; });
    scene->Play();
    Engine::RunFrames(10);
    // The hit lands ten frames into the scene. The end must still come within six seconds, with
    // controls, combat rig and camera given back.
    scene->Cobra->OnDamage(DamageData{DamageTypes::RifleLight, 100});
    ASSERT_TRUE(Engine::RunUntil([&] { return ended; }, 60 * 6));
    ExpectHandedBack("cobra shot");
}

namespace {
// The timing game alone: a marker, no player.
class TimingShotGameTest : public EngineTest {
protected:
    TimingShotGame* game = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        EngineTest::SetUp();
        game = SceneObject::Create("Game")->AddComponent<TimingShotGame>();
        game->Attempts = 3;
        game->WinThreshold = 0.5f;
        game->VisualizeSpeed = 0;
        // The listeners are added before the frames below, because the first attempt starts during
        // those frames and its event would otherwise be missed.
        game->AttemptStartEvent.AddListener([this] { events.push_back("attempt"); });
        game->TryEvent.AddListener([this](bool ok) { events.push_back(ok ? "good" : "bad"); });
        game->WinEvent.AddListener([this] { events.push_back("win"); });
        game->LoseEvent.AddListener([this] { events.push_back("lose"); });
        Engine::RunFrames(2);
    }
};
}  // namespace

TEST_F(TimingShotGameTest, ThreeMissesLoseAndATwiceTappedTryCountsOnce) {
    for (int i = 0; i < 3; ++i) {
        // 0.2 is below the threshold of 0.5, so the try is a miss.
        game->_lerpValue = 0.2f;
        game->Try();
        // The second tap comes in the same frame and must be ignored. If it counted, the three
        // attempts would be used up in the second round and the list would come out different.
        game->Try();
        // A second and a quarter, enough for the next attempt to open or, after the third miss,
        // for the loss to be reported.
        Engine::RunFrames(75);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"attempt", "bad", "attempt", "bad", "attempt", "bad", "lose"}));
    EXPECT_EQ(game->_currentAttempts, 3);
}

TEST_F(TimingShotGameTest, ATryRightOnTheThresholdWinsAndNothingFollowsTheWin) {
    // Exactly the threshold, so the comparison has to include equality.
    game->_lerpValue = 0.5f;
    game->Try();
    // Two attempts are still left, and five seconds would be ample for another to start; the list
    // must end with the win.
    Engine::RunFrames(60 * 5);
    EXPECT_EQ(events, (std::vector<std::string>{"attempt", "good", "win"}));
    EXPECT_TRUE(game->IsWon());
}
