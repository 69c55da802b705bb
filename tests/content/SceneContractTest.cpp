// Every registered scene, built headless: it loads and runs without an error line, and holds what the
// game relies on in it. A new scene must say here what it holds (levels are checked in depth by the level
// contract).
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "characters/Humanoid.h"
#include "combat/props/ExplodingObject.h"
#include "frame/EntitySerializer.h"
#include "frame/GameInitializer.h"
#include "frame/LoadScreen.h"
#include "frame/SceneSaveManager.h"
#include "frame/currency/PurchaseManager.h"
#include "frame/player/UserData.h"
#include "frame/ui/PopupContainer.h"
#include "levels/LevelManager.h"
#include "levels/LocationSO.h"
#include "levels/MissionSO.h"
#include "meta/menu/EquipStoreScreen.h"
#include "meta/menu/LevelInfoScreen.h"
#include "meta/menu/LevelsMapScreen.h"
#include "meta/menu/LocationScreen.h"
#include "meta/menu/MainMenuController.h"
#include "meta/menu/NotEnoughtMoneyPopup.h"
#include "meta/menu/NotificationsController.h"
#include "meta/menu/PlayerEquipmentScreen.h"
#include "meta/menu/PlayerPreview.h"
#include "meta/menu/TouchObjectRotator.h"
#include "actors/player/PlayerEquipmentLoader.h"
#include "meta/menu/RifleUpgradeScreen.h"
#include "meta/menu/UserDataTopBarView.h"
#include "meta/menu/Weapon3DPreviewPopup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "services/Orvantis.h"

namespace {
using SceneContractTest = EngineTest;

Humanoid* Player() {
    for (Humanoid* h : FindObjectsOfType<Humanoid>(true))
        if (h->ID == "Player") return h;
    return nullptr;
}

// Every level any mission of the content names.
std::set<std::string> MissionScenes() {
    // A set, so a level named by two missions counts once, and the size check in the last test
    // counts distinct scenes. Empty level slots are skipped.
    std::set<std::string> out;
    for (MissionSO* mission : Resources::LoadAll<MissionSO>("Missions"))
        for (auto& level : mission->Levels)
            if (level) out.insert(level->SceneName);
    return out;
}

void FrameSingletonsHeld() {
    EXPECT_TRUE(UserData::Instance);
    // The instance is tested again first: the line above does not stop on a null one, and reading
    // Stats through it would crash.
    EXPECT_TRUE(UserData::Instance && UserData::Instance->Stats && UserData::Instance->Currency &&
                UserData::Instance->EquipmentData);
    EXPECT_TRUE(PurchaseManager::Instance);
}

void InitHolds(const std::string&) {
    FrameSingletonsHeld();
    auto* initializer = FindObjectOfType<GameInitializer>(true);
    // An ASSERT here leaves just this function. The test body still goes on to its extra frames
    // and log check, so a scene can fail on both counts.
    ASSERT_NE(initializer, nullptr);
    EXPECT_TRUE(initializer->Loader);
    EXPECT_NE(FindObjectOfType<OrvantisSDK::Orvantis>(true), nullptr);
    EXPECT_NE(FindObjectOfType<EntitySerializer>(true), nullptr);
    EXPECT_NE(FindObjectOfType<PopupContainer>(true), nullptr);
}

void MainMenuHolds(const std::string&) {
    FrameSingletonsHeld();
    EXPECT_NE(FindObjectOfType<SceneSaveManager>(true), nullptr);
    EXPECT_NE(FindObjectOfType<LoadScreen>(true), nullptr);
    EXPECT_NE(FindObjectOfType<PopupContainer>(true), nullptr);
    auto* menu = FindObjectOfType<MainMenuController>(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Loader && menu->Tabs && menu->PlayScreen && menu->StoreScreen && menu->EquipmentScreen);
    EXPECT_NE(FindObjectOfType<UserDataTopBarView>(true), nullptr);
    EXPECT_NE(FindObjectOfType<RifleUpgradeScreen>(true), nullptr);
    EXPECT_NE(FindObjectOfType<NotEnoughtMoneyPopup>(true), nullptr);
    EXPECT_NE(FindObjectOfType<Weapon3DPreviewPopup>(true), nullptr);
    EXPECT_NE(FindObjectOfType<EquipStoreScreen>(true), nullptr);
    auto* equipment = FindObjectOfType<PlayerEquipmentScreen>(true);
    ASSERT_NE(equipment, nullptr);
    // The character shown in its stored equipment, turned by a finger on its picture.
    ASSERT_TRUE(equipment->Player);
    ASSERT_TRUE(equipment->Player->Model && equipment->Player->EquipLoader);
    EXPECT_NE(equipment->Player->GetComponent<TouchObjectRotator>(), nullptr);
    // Shows the tab first and then allows 30 frames, so the two checks below see the preview after
    // it has had time to load and update.
    equipment->ShowTab();
    Engine::RunFrames(30);
    EXPECT_TRUE(equipment->Player->EquipLoader->IsLoaded());
    EXPECT_GE(equipment->Player->Updates(), 1);
    EXPECT_NE(FindObjectOfType<NotificationsController>(true), nullptr);

    // The map shows every location of the content, each with its picture, and the level info screen.
    auto* map = FindObjectOfType<LevelsMapScreen>(true);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->LevelInfo);
    // Matches pages to locations by content path, not by pointer. A page without data adds
    // nothing, so a location whose only page is like that fails below.
    std::set<std::string> shown;
    for (auto& screen : map->LocationScreens)
        if (screen && screen->Data) shown.insert(screen->Data->path);
    for (LocationSO* location : Resources::LoadAll<LocationSO>("Locations")) {
        EXPECT_TRUE(shown.count(location->path)) << location->path << " has no page on the map";
        EXPECT_TRUE(location->MapTexture) << location->path;
    }
}

void WeaponRangeHolds(const std::string&) {
    FrameSingletonsHeld();
    EXPECT_GE(FindObjectsOfType<ExplodingObject>(true).size(), 1u);
    bool rifle = false;
    for (SceneObject* o : AllSceneObjects()) rifle = rifle || o->name == "RifleStand";
    EXPECT_TRUE(rifle);
}

void LevelHolds(const std::string& scene) {
    FrameSingletonsHeld();
    LevelManager* manager = LevelManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->CurrentLevel);
    // The manager must hold the data of the scene just loaded: with Level_3_1 open, a CurrentLevel
    // naming Level_3_2 fails here.
    EXPECT_EQ(manager->CurrentLevel->SceneName, scene);
    EXPECT_NE(Player(), nullptr);
    EXPECT_TRUE(MissionScenes().count(scene)) << scene << " belongs to no mission";
}

// Built on the first call and kept, so the find() and end() that the test takes from two calls
// belong to the same map. Levels have no entry: the test sends them to LevelHolds by the prefix of
// their name.
const std::map<std::string, std::function<void(const std::string&)>>& Contracts() {
    static const std::map<std::string, std::function<void(const std::string&)>> contracts = {
        {"Init", InitHolds},
        {"MainMenu", MainMenuHolds},
        {"WeaponRange", WeaponRangeHolds},
    };
    return contracts;
}
}  // namespace

TEST_F(SceneContractTest, EveryRegisteredSceneLoadsCleanlyAndHoldsWhatItMust) {
    const std::vector<std::string> scenes = SceneRegistry::Names();
    // Without this an empty registry would skip the loop and pass.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        // Searching backwards from position 0 can match at the very front alone: Level_3_1 gives
        // 0, while MainMenu gives npos.
        const bool level = scene.rfind("Level_", 0) == 0;
        auto contract = Contracts().find(scene);
        // Fatal, because contract->second below would dereference the map's end. It stops the
        // whole test, so scenes later in the list go unchecked in that run.
        ASSERT_TRUE(level || contract != Contracts().end()) << "no contract says what scene " << scene << " holds";
        // Made before the load to catch lines logged while the scene is built, and made anew for
        // each scene so that one scene's errors are not charged to the next.
        LogCapture log;
        SceneManager::LoadScene(scene);
        Engine::RunFrames(2);
        ASSERT_EQ(SceneManager::GetActiveScene()->name, scene);
        if (level)
            LevelHolds(scene);
        else
            contract->second(scene);
        // A few seconds of its life, still without an error.
        Engine::RunFrames(180);
        // Goes through the entries from the load, the contract and the extra frames together, and
        // reports each error line with its text instead of stopping at the first.
        for (const LogEntry& e : log.Entries())
            EXPECT_NE(static_cast<int>(e.level), static_cast<int>(LogLevel::Error)) << e.text;
    }
}

TEST_F(SceneContractTest, EveryMissionLevelAndEveryBuiltSceneIsRegistered) {
    // The reverse of the test above: that one starts from the registered names, this one from the
    // missions and the build list, and asks that each name be registered.
    for (const std::string& scene : MissionScenes()) EXPECT_TRUE(SceneRegistry::Has(scene)) << scene;
    for (int i = 0; i < SceneRegistry::sceneCountInBuildSettings(); ++i)
        EXPECT_TRUE(SceneRegistry::Has(SceneRegistry::NameAtBuildIndex(i))) << i;
    // Keeps the first loop from passing on an empty or half-loaded set of missions.
    EXPECT_GE(MissionScenes().size(), 8u);
}
