// The base in the menu scene: locked below its mission counter, opened once; shown behind the base screen
// with its camera; its inhabitants walk and meet; a tap on one makes the camera follow it.
#include <gtest/gtest.h>

#include "frame/Entity.h"
#include "frame/EntitySerializer.h"
#include "frame/SceneSaveManager.h"
#include "frame/currency/PurchaseManager.h"
#include "levels/MissionSO.h"
#include "meta/base/MetaBaseModule.h"
#include "meta/base/DialogPoint.h"
#include "meta/base/DialogsController.h"
#include "meta/base/IsoCameraMover.h"
#include "meta/base/MetaBaseController.h"
#include "meta/base/NavMeshUnit.h"
#include "meta/base/TimeItem.h"
#include "meta/menu/PlayScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/Rendering.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Input.h"
#include "support/MenuFixture.h"

namespace {

class BaseMenuTest : public MenuSceneTest {
protected:
    void TearDown() override {
        Os::SetInternetReachable(true);
        MenuSceneTest::TearDown();
    }
    void ShowBase() {
        PlayScreen* play = FindObjectOfType<PlayScreen>();
        ASSERT_NE(play, nullptr);
        play->ShowTab();
        play->ShowBase();
        Engine::RunFrames(30);
    }
};

TEST_F(BaseMenuTest, TheBaseIsLockedBelowTheFirstMissionsWinsAndOpensOnce) {
    LoadMenu();
    ShowBase();
    EXPECT_TRUE(Named("BaseLocked")->activeInHierarchy());
    EXPECT_FALSE(MetaBase::MetaBaseController::BaseUnlocked());

    Resources::Load<MissionSO>("Missions/Mission_1")->LevelCounter(4);
    LoadMenu();
    EXPECT_TRUE(MetaBase::MetaBaseController::BaseUnlocked());
    ShowBase();
    EXPECT_FALSE(Named("BaseLocked")->activeInHierarchy());
}

TEST_F(BaseMenuTest, TheBaseShowsBehindItsScreenWithItsCameraAndItsPeopleLive) {
    Resources::Load<MissionSO>("Missions/Mission_1")->LevelCounter(4);
    LoadMenu();
    EXPECT_EQ(Camera::main(), nullptr);  // the map hides the base and its camera
    EXPECT_TRUE(Named("Background")->activeInHierarchy());
    ASSERT_TRUE(NavMesh::HasMesh());
    ShowBase();
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FALSE(Named("Background")->activeInHierarchy());

    // Everyone finds a point and walks; the deck beyond the ditch is reached over the planks.
    std::vector<BasePopulation::NavMeshUnit*> units = FindObjectsOfType<BasePopulation::NavMeshUnit>();
    ASSERT_EQ(units.size(), 3u);
    ASSERT_TRUE(Engine::RunUntil([&] {
        for (auto* u : units)
            if (!u->TargetPoint) return false;
        return true;
    }, 10 * 60));
    bool crossed = false;
    int talks = 0;
    for (BasePopulation::DialogPoint* d : FindObjectsOfType<BasePopulation::DialogPoint>())
        d->DialogEndEvent.AddListener([&] { ++talks; });
    for (int i = 0; i < 240 * 60 && !(crossed && talks > 0); ++i) {
        Engine::Step();
        for (auto* u : units) crossed = crossed || u->transform()->position().x > 19;
    }
    EXPECT_TRUE(crossed);
    EXPECT_GT(talks, 0);

    // A tap on an inhabitant: the camera follows it.
    IsoCameraMover* mover = FindObjectOfType<IsoCameraMover>();
    ASSERT_NE(mover, nullptr);
    mover->SetZoom(30);
    Engine::RunFrames(2);
    BasePopulation::NavMeshUnit* unit = nullptr;
    Vector2 at;
    for (auto* u : units) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(u->transform()->position() + Vector3{0, 0.9f, 0});
        if (s.z > 0 && s.x > 400 && s.x < 880 && s.y > 200 && s.y < 520) {
            unit = u;
            at = {s.x, s.y};
            break;
        }
    }
    if (!unit) {
        mover->MoveToPoint(units[0]->transform()->position());
        Engine::RunFrames(2);
        unit = units[0];
        const Vector3 s = Camera::main()->WorldToScreenPoint(unit->transform()->position() + Vector3{0, 0.9f, 0});
        at = {s.x, s.y};
    }
    Input::SimulatePointerDown(1, at);
    Engine::Step();
    Input::SimulatePointerUp(1, at);
    Engine::Step();
    EXPECT_EQ(mover->FollowTarget(), unit->transform());
}

}  // namespace

// Started straight into the menu (no start-up scene before it), the stored base still comes back: a module
// built before shows as built, one never bought stays scaffolding, and the next save keeps the other
// scenes' entries.
TEST_F(BaseMenuTest, AMenuOpenedFirstRestoresItsStoredModulesAndKeepsOtherScenesOnSave) {
    Entity::BasicData garage;
    garage.ID = "MainMenu.Base.GarageModule";
    garage.CmpsData = {"{\"Unlocked\":true}"};
    Entity::BasicData crate;
    crate.ID = "Level_1_2.Crate";
    EntitySerializer::GameData stored;
    stored.Scenes = {{"Level_1_2", false, {Entity::ToJson(crate)}}, {"MainMenu", false, {Entity::ToJson(garage)}}};
    PreferenceStore::SetString(EntitySerializer::RecordKey, EntitySerializer::ToJson(stored));

    LoadMenu();
    ASSERT_NE(EntitySerializer::Instance.Get(), nullptr);
    auto* built = Named("GarageModule")->GetComponent<MetaBaseModule>();
    auto* untouched = Named("ResearchModule")->GetComponent<MetaBaseModule>();
    EXPECT_TRUE(built->IsUnlocked());
    EXPECT_FALSE(untouched->IsUnlocked());

    SceneSaveManager::Instance->Save();
    EntitySerializer::GameData saved;
    ASSERT_TRUE(EntitySerializer::FromJson(PreferenceStore::GetString(EntitySerializer::RecordKey), saved));
    ASSERT_EQ(saved.Scenes.size(), 2u);
    EXPECT_EQ(saved.Scenes[0].LevelName, "Level_1_2");
    EXPECT_EQ(saved.Scenes[0].Entities, stored.Scenes[0].Entities);
    bool garageKept = false;
    for (const std::string& text : saved.Scenes[1].Entities) {
        Entity::BasicData e;
        ASSERT_TRUE(Entity::FromJson(text, e));
        EXPECT_NE(e.ID, "MainMenu.BaseScreen") << "the base screen keeps no empty record";
        if (e.ID == garage.ID) garageKept = e.CmpsData == garage.CmpsData;
    }
    EXPECT_TRUE(garageKept);
}

// Offline the bought tank still fills with gold by the game's running time, as the research room does:
// the device's clock is never trusted, the time the game has been running is.
TEST_F(BaseMenuTest, OfflineABoughtTankFillsWithGoldWhileTheGameRuns) {
    Resources::Load<MissionSO>("Missions/Mission_1")->LevelCounter(4);
    PurchaseManager::Purchase("GoldTank");
    Os::SetInternetReachable(false);
    LoadMenu();
    auto* gold = Named("GoldGen")->GetComponent<TimeItem>();
    ASSERT_TRUE(gold->gameObject()->activeInHierarchy()) << "a bought tank works";
    EXPECT_EQ(gold->Count(), 0);

    // Twenty-two minutes of play, a second a frame: two of the tank's ten-minute periods.
    double now = 0;
    Engine::SetClock([&] { return now; });
    for (int i = 0; i < 22 * 60; ++i) {
        now += 1.0;
        Engine::Step();
    }
    Engine::SetClock(nullptr);
    EXPECT_TRUE(gold->WithoutNetworkTime());
    EXPECT_EQ(gold->Count(), 2);
}
