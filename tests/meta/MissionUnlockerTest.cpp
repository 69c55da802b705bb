// The road's rule on the map: a mission that is not always open opens once the one before it is complete,
// the open flag is kept in the store, and the map point follows it.
#include <gtest/gtest.h>

#include "levels/MissionSO.h"
#include "meta/menu/LevelMapPoint.h"
#include "meta/menu/MissionUnlocker.h"
#include "platform/core/Assets.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {
class MissionUnlockerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 1; i <= 4; ++i)
            Resources::AddInMemory("Test/Level" + std::to_string(i),
                                   R"({"$type":"LevelInfoSO","SceneName":"TestScene)" + std::to_string(i) + R"("})");
        Resources::AddInMemory("Test/First", R"({"$type":"MissionSO","Key":"MFirst","Levels":["Test/Level1","Test/Level2"]})");
        Resources::AddInMemory("Test/Second",
                               R"({"$type":"MissionSO","Key":"MSecond","AllwaysActive":false,"Levels":["Test/Level3","Test/Level4"]})");
        first = Resources::Load<MissionSO>("Test/First");
        second = Resources::Load<MissionSO>("Test/Second");
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::UnloadAll();
    }
    // The map as the menu builds it: the point, and the unlocker placed ahead of it.
    LevelMapPoint* Place() {
        auto* root = SceneObject::Create("Map");
        root->SetActive(false);  // set up first, woken together, as a scene is
        auto* unlocker = root->AddComponent<MissionUnlocker>();
        unlocker->Mission = AssetRef<MissionSO>("Test/Second");
        unlocker->After = AssetRef<MissionSO>("Test/First");
        auto* point = SceneObject::Create("Point", root->transform())->AddComponent<LevelMapPoint>();
        point->Mission = AssetRef<MissionSO>("Test/Second");
        point->Active = SceneObject::Create("Active", point->transform());
        point->Locked = SceneObject::Create("Locked", point->transform());
        root->SetActive(true);
        Engine::RunFrames(1);
        point->UpdateState();
        return point;
    }
    MissionSO* first = nullptr;
    MissionSO* second = nullptr;
};

TEST_F(MissionUnlockerTest, TheSecondMissionStaysLockedUntilEveryLevelOfTheFirstIsWon) {
    first->SetLevelComplite(0, true);  // one of two
    LevelMapPoint* point = Place();
    EXPECT_FALSE(second->IsActive());
    EXPECT_FALSE(point->Active->activeSelf());
    EXPECT_TRUE(point->Locked->activeSelf());
    EXPECT_FALSE(PreferenceStore::HasKey("MSecond_active"));
}

TEST_F(MissionUnlockerTest, TheFirstMissionCompleteOpensTheSecondAndTheStoreKeepsIt) {
    TempFolder data;
    ASSERT_TRUE(PreferenceStore::Open(data / PreferenceStore::FileName));
    first->SetLevelComplite(0, true);
    first->SetLevelComplite(1, true);
    LevelMapPoint* point = Place();
    EXPECT_TRUE(second->IsActive());
    EXPECT_TRUE(point->Active->activeSelf());
    EXPECT_TRUE(point->CanSelect);
    // Flushed when opened: a restart finds it open without the first mission's levels being read again.
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(data / PreferenceStore::FileName));
    EXPECT_EQ(PreferenceStore::GetInt("MSecond_active"), 1);
    first->SetLevelComplite(0, false);
    EXPECT_TRUE(Place()->Active->activeSelf());  // once open it stays open
    PreferenceStore::Close();
}
}  // namespace
