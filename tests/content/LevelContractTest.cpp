// Every registered level scene, built headless, carries what a level needs to play and to end: a flow that
// cannot finish fails here instead of for the player.
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "actors/player/PlayerControllsUI.h"
#include "actors/player/PlayerHealth.h"
#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/WayPoint.h"
#include "combat/damage/IDamageable.h"
#include "content/scenes/FirstMissionTraining.h"
#include "content/scenes/Mission3.h"
#include "frame/LoadScreen.h"
#include "frame/player/UserData.h"
#include "frame/ui/CanvasFader.h"
#include "frame/ui/DialogPopup.h"
#include "levels/CinematicSequence.h"
#include "levels/cutpoints/CutPoint.h"
#include "frame/ui/UIScreenView.h"
#include "levels/ConditionsController.h"
#include "levels/DynamicRewardModule_Headshots.h"
#include "levels/DynamicRewardModule_Kills.h"
#include "levels/FailScreen.h"
#include "levels/GameCanvas.h"
#include "levels/LevelInfoSO.h"
#include "actors/hud/PlayerRevivalScreen.h"
#include "actors/player/PlayerRevival.h"
#include "frame/player/PlayerEquipmentData.h"
#include "levels/LevelInitializer.h"
#include "levels/LevelManager.h"
#include "levels/LevelUpScreen.h"
#include "levels/MissionSO.h"
#include "levels/WinScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/store/Preferences.h"
#include "platform/render/Rendering.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {
class LevelContractTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The first level's lessons wait for a player's presses (the autoplay's end-to-end run makes them):
        // here they count as seen.
        for (const char* step : {FirstMissionTraining::TargetsStep, FirstMissionTraining::AidStep, FirstMissionTraining::GrenadeStep})
            PreferenceStore::SetInt(std::string("Tutorial_") + step, 1);
    }
    void TearDown() override { EngineTest::TearDown(); }

    // The level scenes: those a mission names, and any other registered "Level_" recipe.
    static std::vector<std::string> LevelScenes() {
        std::vector<std::string> out;
        for (const std::string& name : SceneRegistry::Names())
            if (name.rfind("Level_", 0) == 0) out.push_back(name);
        return out;
    }

    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Engine::RunFrames(2);
    }

    Humanoid* Player() {
        for (Humanoid* h : FindObjectsOfType<Humanoid>(true))
            if (h->ID == "Player") return h;
        return nullptr;
    }

    // Plays the level to its end by killing every soldier that has come out, wave after wave, and by
    // blowing up every other enemy objective that has (turrets, drones, vehicles, the boss). Every offer a
    // scripted scene makes is declined.
    bool KillEveryone(LevelManager* manager, int maxFrames) {
        return Engine::RunUntil(
            [&] {
                if (Time::frameCount() % 20 == 0) {
                    for (DialogPopup* offer : FindObjectsOfType<DialogPopup>())
                        if (offer->PopupView && offer->PopupView->gameObject()->activeInHierarchy()) offer->Reply(-1);
                    for (SimpleBot* bot : FindObjectsOfType<SimpleBot>())
                        if (bot->IsAlive()) bot->ForceKill();
                    for (ICondition* c : EnemyObjectives())
                        if (auto* d = dynamic_cast<IDamageable*>(c); d && !c->IsComplete() && c->GetConditionObject()->activeInHierarchy())
                            d->OnDamage(DamageData{DamageTypes::Explosion, 1e6f});
                }
                return manager->IsEndCalled();
            },
            maxFrames);
    }

    // Every objective the level's controllers list that is an enemy (not a controller), with the objective
    // a relay stands for.
    static std::vector<ICondition*> EnemyObjectives() {
        std::vector<ICondition*> out;
        for (ConditionsController* c : FindObjectsOfType<ConditionsController>(true))
            for (auto& o : c->Conditions) {
                if (!o) continue;
                for (ICondition* e : o->GetComponents<ICondition>()) {
                    if (dynamic_cast<ConditionsController*>(e)) continue;
                    if (auto* relay = dynamic_cast<ConditionRelay*>(e)) e = relay->Target;
                    if (e && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
                }
            }
        return out;
    }
    // Levels may open with a scripted ride before the controls are shown.
    static constexpr int kControlsFrames = 1200;
};

bool IsActive(const Ref<Vorn::UISystem::UIScreenView>& view) { return view && view->gameObject()->activeInHierarchy(); }
}  // namespace

TEST_F(LevelContractTest, EveryMissionLevelIsARegisteredScene) {
    size_t levels = 0;
    for (const char* asset : {"Missions/Mission_1", "Missions/Mission_2", "Missions/Mission_3"}) {
        auto* mission = Resources::Load<MissionSO>(asset);
        ASSERT_NE(mission, nullptr) << asset;
        ASSERT_FALSE(mission->Levels.empty());
        for (auto& level : mission->Levels) {
            ASSERT_TRUE(level);
            EXPECT_TRUE(SceneRegistry::Has(level->SceneName)) << level->SceneName;
        }
        levels += mission->Levels.size();
    }
    EXPECT_GE(LevelScenes().size(), levels);
}

TEST_F(LevelContractTest, EveryLevelCarriesItsFrameAndWinsWhenItsSoldiersAreDead) {
    for (const std::string& scene : LevelScenes()) {
        SCOPED_TRACE(scene);
        LogCapture log;
        Load(scene);
        for (const LogEntry& e : log.Entries()) EXPECT_NE(static_cast<int>(e.level), static_cast<int>(LogLevel::Error)) << e.text;

        // The frame singletons and the ways out.
        EXPECT_TRUE(UserData::Instance);
        EXPECT_NE(FindObjectOfType<LoadScreen>(true), nullptr);
        EXPECT_TRUE(NavMesh::HasMesh());
        SceneObject* cameraObject = nullptr;
        for (Camera* c : FindObjectsOfType<Camera>())
            if (c->gameObject()->tag == "MainCamera") cameraObject = c->gameObject();
        EXPECT_NE(cameraObject, nullptr);

        // The player with its health and loadout.
        Humanoid* player = Player();
        ASSERT_NE(player, nullptr);
        auto* health = player->GetComponent<PlayerHealth>();
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(player->Health(), static_cast<IHealth*>(health));

        // The level manager and its parts.
        LevelManager* manager = LevelManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->Player.Get(), player);
        ASSERT_TRUE(manager->CurrentLevel);
        EXPECT_EQ(manager->CurrentLevel->SceneName, scene);
        ASSERT_TRUE(manager->Fader);
        EXPECT_GT(manager->Fader->FadeSpeed, 0);
        EXPECT_TRUE(manager->Loader);
        EXPECT_TRUE(manager->StartEvent && manager->WinEvent && manager->FailEvent);
        bool kills = false, headshots = false;
        for (auto& m : manager->RewardModules) {
            kills |= dynamic_cast<DynamicRewardModule_Kills*>(m.Get()) != nullptr;
            headshots |= dynamic_cast<DynamicRewardModule_Headshots*>(m.Get()) != nullptr;
        }
        EXPECT_TRUE(kills && headshots);

        auto* initializer = FindObjectOfType<LevelInitializer>();
        ASSERT_NE(initializer, nullptr);
        // The level starts by itself, or when its intro is over.
        EXPECT_TRUE(initializer->AutoStart || FindObjectOfType<CinematicSequence>() != nullptr);
        ASSERT_TRUE(initializer->StartWayPoint);
        EXPECT_TRUE(initializer->StartWayPoint->ChildShelter);

        // The canvas: HUD and end screens.
        auto* canvas = FindObjectOfType<GameCanvas>();
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(canvas->PlayerControlls && canvas->WinScreen && canvas->FailScreen);
        EXPECT_NE(canvas->PlayerControlls->GetComponent<PlayerControllsUI>(), nullptr);
        EXPECT_NE(canvas->WinScreen->GetComponent<WinScreen>(), nullptr);
        EXPECT_NE(canvas->FailScreen->GetComponent<FailScreen>(), nullptr);
        EXPECT_NE(FindObjectOfType<LevelUpScreen>(true), nullptr);

        // Between three and eight enemies, each an objective; every soldier is one, but a gunner riding a
        // car that is the objective.
        const std::vector<ICondition*> objectives = EnemyObjectives();
        EXPECT_GE(objectives.size(), 3u);
        EXPECT_LE(objectives.size(), 8u);
        for (SimpleBot* bot : FindObjectsOfType<SimpleBot>(true)) {
            bool onObjective = false;
            for (ICondition* o : objectives)
                onObjective = onObjective || (o->GetConditionObject() && bot->transform()->IsChildOf(o->GetConditionObject()->transform()) &&
                                              o != static_cast<ICondition*>(bot));
            if (onObjective) continue;
            EXPECT_NE(std::find(objectives.begin(), objectives.end(), static_cast<ICondition*>(bot)), objectives.end())
                << bot->gameObject()->name;
        }

        // Every cut point waits at a cover of the route; the player's own go on to the level's next step.
        std::vector<Ref<CutPoint>> cutPoints;
        for (CutPoint* c : FindObjectsOfType<CutPoint>(true)) {
            cutPoints.push_back(c);
            EXPECT_TRUE(c->GetShelter) << c->gameObject()->name << ": no cover to start from";
        }

        // The level starts, shows the controls, and is won once every enemy is dead.
        ASSERT_TRUE(Engine::RunUntil([&] { return IsActive(canvas->PlayerControlls); }, kControlsFrames));
        ASSERT_TRUE(KillEveryone(manager, 60 * 120)) << "the level never ended";
        ASSERT_TRUE(Engine::RunUntil([&] { return IsActive(canvas->WinScreen); }, 300));
        EXPECT_FALSE(IsActive(canvas->FailScreen));
        // Each scripted scene on the way gave the controls, the rig and the camera back.
        for (const Ref<CutPoint>& c : cutPoints) {
            if (!c) continue;
            EXPECT_FALSE(c->HoldsControls() || c->HoldsRig() || c->HoldsCamera()) << c->gameObject()->name << " still holds the player";
            if (c->ActorType == CutPoint::ActorTypes::Player) {
                EXPECT_TRUE(c->_user) << c->gameObject()->name << " never played";
            }
        }
    }
}

TEST_F(LevelContractTest, EveryLevelIsLostWhenThePlayerDies) {
    for (const std::string& scene : LevelScenes()) {
        SCOPED_TRACE(scene);
        Load(scene);
        LevelManager* manager = LevelManager::Instance.Get();
        auto* canvas = FindObjectOfType<GameCanvas>();
        ASSERT_TRUE(manager && canvas);
        ASSERT_TRUE(Engine::RunUntil([&] { return IsActive(canvas->PlayerControlls); }, kControlsFrames));
        Player()->GetComponent<PlayerHealth>()->Kill();
        // The fall opens the revival offer; without the item its countdown runs out and the level is lost.
        auto* offer = FindObjectOfType<PlayerRevivalScreen>();
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(manager->IsEndCalled());
        ASSERT_TRUE(Engine::RunUntil([&] { return manager->IsEndCalled(); }, 60 * 8));
        ASSERT_TRUE(Engine::RunUntil([&] { return IsActive(canvas->FailScreen); }, 300));
        EXPECT_FALSE(IsActive(canvas->WinScreen));
        EXPECT_EQ(LevelManager::GlobalLevelIndex(), 1);
    }
}

TEST_F(LevelContractTest, AFallenPlayerRevivesWithTheItemAndGivingUpLosesTheLevel) {
    Load("Level_2_2");
    LevelManager* manager = LevelManager::Instance.Get();
    auto* canvas = FindObjectOfType<GameCanvas>();
    ASSERT_TRUE(manager && canvas);
    ASSERT_TRUE(Engine::RunUntil([&] { return IsActive(canvas->PlayerControlls); }, 300));
    PlayerEquipmentData::SetItemCount("UsageItem_Revival", 1);
    auto* health = Player()->GetComponent<PlayerHealth>();
    health->Kill();
    auto* offer = FindObjectOfType<PlayerRevivalScreen>();
    ASSERT_NE(offer, nullptr);
    auto* flow = FindObjectOfType<PlayerRevival>();
    ASSERT_TRUE(Engine::RunUntil([&] { return flow->WaitRevivalInput(); }, 120));
    offer->Revival();
    ASSERT_TRUE(Engine::RunUntil([&] { return !flow->RevivalAction(); }, 120));
    EXPECT_TRUE(health->IsAlive());
    EXPECT_NEAR(health->Health(), health->MaxHealth() * 0.25f, 1e-3f);
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("UsageItem_Revival"), 0);
    EXPECT_FALSE(manager->IsEndCalled());
    ASSERT_TRUE(Engine::RunUntil([&] { return IsActive(canvas->PlayerControlls); }, 300));

    // A second fall with no item left: giving up ends the level as lost.
    health->Kill();
    ASSERT_TRUE(Engine::RunUntil([&] { return flow->WaitRevivalInput(); }, 120));
    offer->CancelRevival();
    ASSERT_TRUE(Engine::RunUntil([&] { return manager->IsEndCalled(); }, 60));
    EXPECT_FALSE(health->IsAlive());
    ASSERT_TRUE(Engine::RunUntil([&] { return IsActive(canvas->FailScreen); }, 300));
}

TEST_F(LevelContractTest, ALostLevelIsReplayedFromTheFailScreen) {
    Load("Level_1_1");
    auto* canvas = FindObjectOfType<GameCanvas>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(Engine::RunUntil([&] { return IsActive(canvas->PlayerControlls); }, kControlsFrames));
    Player()->GetComponent<PlayerHealth>()->Kill();
    ASSERT_TRUE(Engine::RunUntil([&] { return IsActive(canvas->FailScreen); }, 60 * 10));
    Ref<SceneObject> oldPlayer = Player()->gameObject();
    auto* fail = canvas->FailScreen->GetComponent<FailScreen>();
    ASSERT_TRUE(Engine::RunUntil([&] { return fail->RoutineDone(); }, 600));
    fail->PlayAgain();
    ASSERT_TRUE(Engine::RunUntil([&] { return !oldPlayer && Player() != nullptr; }, 600)) << "no replay";
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Level_1_1");
    EXPECT_EQ(LevelManager::GlobalLevelIndex(), 1);
    auto* again = FindObjectOfType<GameCanvas>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Engine::RunUntil([&] { return IsActive(again->PlayerControlls); }, 600));
}
