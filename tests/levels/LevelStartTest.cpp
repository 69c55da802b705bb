/*
 * Checks how a level opens: black screen, a wait for an active player, a delay, the start signals,
 * then the fade and the move to the start point. Build puts together a floor, an inactive player,
 * the overlay and the manager with its initializer, and both start signals write to a shared log.
 * The tests then advance frames and read the log, the overlay's alpha and the player's position.
 * Build has to run first in each test, because the fixture's pointers are null until then.
 */
#include <string>
#include <vector>

#include "LevelsFixture.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidMotion.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "frame/ui/CanvasFader.h"
#include "levels/LevelInitializer.h"
#include "levels/LevelManager.h"
#include "platform/navigation/Navigation.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

namespace {
class LevelStartTest : public LevelsFixture {
protected:
    // The three flags choose the branch under test. The fatal assert inside returns from the
    // enclosing function, which is why this must stay a void method.
    void Build(bool autoStart, bool teleport, bool withPoint) {
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {40, 1, 40}}});
        Resources::AddInMemory("Test/Events/Start", R"({"$type":"EventSO","ID":"Start"})");
        // The channel and the initializer's own event append different words to one log, so a
        // single comparison checks that both fired, how often and in which order.
        Resources::Load<EventSO>("Test/Events/Start")->Actions.AddListener([this](const std::string&, const EventValues*) {
            log.push_back("start channel");
        });
        player = Instantiate("Soldier")->GetComponent<Humanoid>();
        ASSERT_NE(player, nullptr);
        player->ID = "Player";
        player->gameObject()->SetActive(false);

        // The batch lives until Build returns, so the references and flags assigned below are all
        // in place when it closes.
        CreationBatch batch;
        auto* overlay = SceneObject::Create("Overlay");
        overlay->AddComponent<RectTransform>();
        auto* group = overlay->AddComponent<CanvasGroup>();
        group->alpha = 0;
        // Starts hidden and transparent on purpose: the tests expect an active overlay at alpha 1
        // after Build, which can then only come from the level code.
        overlay->SetActive(false);
        fader = overlay->AddComponent<CanvasFader>();
        fader->CanvasGroup = group;
        fader->FadeSpeed = 4;

        auto* managerObject = SceneObject::Create("Level");
        manager = managerObject->AddComponent<LevelManager>();
        manager->Player = player;
        manager->Fader = fader;
        manager->StartEvent = AssetRef<EventSO>("Test/Events/Start");
        init = managerObject->AddComponent<LevelInitializer>();
        init->AutoStart = autoStart;
        init->UseTeleport = teleport;
        init->StartEvent.AddListener([this] { log.push_back("initializer"); });
        // Without a point, StartWayPoint stays unset and the fixture's point stays null.
        if (withPoint) {
            auto* p = SceneObject::Create("Start");
            p->transform()->SetPosition({6, 0, 4});
            point = p->AddComponent<WayPoint>();
            p->AddComponent<Shelter>()->Type = Shelter::ShelterType::Stay;
            init->StartWayPoint = point;
        }
    }
    float Alpha() const { return fader->CanvasGroup->alpha; }
    Vector3 PlayerPosition() const { return player->transform()->position(); }

    Humanoid* player = nullptr;
    CanvasFader* fader = nullptr;
    LevelManager* manager = nullptr;
    LevelInitializer* init = nullptr;
    WayPoint* point = nullptr;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(LevelStartTest, WaitsForThePlayerThenTheDelayThenFadesInAndTeleports) {
    Build(true, true, true);
    const Vector3 at = PlayerPosition();
    EXPECT_TRUE(fader->gameObject()->activeSelf());  // the level opens black
    EXPECT_EQ(Alpha(), 1.0f);
    Engine::RunFrames(120);
    EXPECT_TRUE(log.empty()) << "the player is not active yet";

    player->gameObject()->SetActive(true);
    // The 55 and 65 frame marks bracket the delay, which counts from the player's activation: the
    // 120 frames already spent waiting do not shorten it.
    Engine::RunFrames(55);
    EXPECT_TRUE(log.empty()) << "StartDelay is 1 s";
    Engine::RunFrames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"start channel", "initializer"}));
    // A teleport declares the arrival at once; the scene has put the player where it starts.
    EXPECT_EQ(player->Motion->Target.Get(), point);
    EXPECT_TRUE(player->Motion->IsDestination);
    // A few frames of motion would expose a walk towards the point at (6, 0, 4); the player must
    // still be where Build left him.
    Engine::RunFrames(5);
    EXPECT_FALSE(player->Motion->IsMoving);
    EXPECT_NEAR(Vector3::Distance(PlayerPosition(), at), 0, 1e-3f);

    Engine::RunFrames(15);
    EXPECT_LT(Alpha(), 1.0f);
    Engine::RunFrames(20);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(fader->gameObject()->activeSelf());
}

TEST_F(LevelStartTest, WalksWhenNotTeleporting) {
    Build(true, false, true);
    player->gameObject()->SetActive(true);
    Engine::RunFrames(65);
    ASSERT_EQ(log.size(), 2u);
    const float before = Vector3::Distance(PlayerPosition(), {6, 0, 4});
    EXPECT_GT(before, 1.0f) << "not placed at once";
    // Only progress towards the point is required, not arrival, so the check does not depend on
    // walking speed.
    Engine::RunFrames(240);
    EXPECT_LT(Vector3::Distance(PlayerPosition(), {6, 0, 4}), before);
}

TEST_F(LevelStartTest, WithoutAutoStartTheSceneStartsItAndAnEmptyWayPointLeavesThePlayer) {
    Build(false, false, false);
    player->gameObject()->SetActive(true);
    const Vector3 at = PlayerPosition();
    Engine::RunFrames(120);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Alpha(), 1.0f);

    // The log is compared before another frame runs, so a direct call must raise both signals at
    // once, without the delay.
    init->StartLevel();
    EXPECT_EQ(log, (std::vector<std::string>{"start channel", "initializer"}));
    Engine::RunFrames(60);
    EXPECT_FALSE(fader->gameObject()->activeSelf());
    EXPECT_NEAR(Vector3::Distance(PlayerPosition(), at), 0, 1e-3f);
}
