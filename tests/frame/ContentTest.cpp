/*
 * Checks the game's own data assets and the player state built on them, using the normal resources
 * folder. One test compares the default weapons with the upgrade parameters written in their JSON,
 * and another loads the currency and level tables. The last passes through two scenes that each
 * place the shared singletons, and expects equipment, currency and level to carry over. Two of the
 * tests also require that no error is logged on the way.
 */
#include <fstream>
#include <set>
#include <sstream>

#include "FrameFixture.h"
#include "content/scenes/FrameSingletons.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/currency/PurchaseManager.h"
#include "frame/items/UpgradeableParameter.h"
#include "frame/player/UserData.h"
#include "platform/core/Scene.h"

using FrameContentTest = FrameFixture;

namespace {
// Reads the file itself, past the asset loader. Exceptions are off, so a missing or broken file
// yields a discarded value; the caller's check for "Parameters" then fails and names the key.
Json ReadAssetJson(const std::string& path) {
    std::ifstream in(Resources::Root() + "/" + path + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}
}  // namespace

TEST_F(FrameContentTest, CatalogueHoldsTheDefaultLoadoutWithParameterKeys) {
    LogCapture log;
    ItemsDatabase::Load();
    ASSERT_NE(ItemsDatabase::Get(), nullptr);
    // The sets are compared as a whole, so an extra parameter in an asset fails just as a missing
    // one does.
    const std::map<std::string, std::set<std::string>> expected = {
        {"Weapon_UMP", {"伤害", "准度", "射速", "量"}},
        {"Weapon_SPAS", {"伤害", "准度", "射速", "量"}},
        {"Weapon_SVD", {"伤害", "准度", "射速", "量"}},
        {"Weapon_Grenade", {"伤害", "Radius"}},
        {"Weapon_AID", {"Health"}},
    };
    for (const auto& [key, params] : expected) {
        ItemDataSO* item = nullptr;
        ASSERT_TRUE(ItemsDatabase::GetFromKey(key, item)) << key;
        // Upgradeable parameters are read by the weapon data type; here they are checked as authored.
        Json json = ReadAssetJson(item->path);
        ASSERT_TRUE(json.contains("Parameters")) << key;
        std::set<std::string> found;
        for (const Json& pj : json["Parameters"]) {
            UpgradeableParameter p;
            ASSERT_TRUE(p.Read(pj)) << key;
            // An upgrade needs a starting step and at least one more to move to.
            EXPECT_GE(p.Items.size(), 2u) << key << " " << p.PPKey;
            found.insert(p.PPKey);
        }
        EXPECT_EQ(found, params) << key;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FrameContentTest, CurrencyAndLevelTablesLoad) {
    auto* currencies = Resources::Load<CurrencyDataSO>("Frame/CurrencyData");
    ASSERT_NE(currencies, nullptr);
    // A set counts distinct types, so a currency listed twice would not make up for one left out.
    std::set<int> types;
    for (const auto& item : currencies->Items) types.insert(static_cast<int>(item.CurrencyType));
    EXPECT_EQ(types.size(), 7u);
    auto* levels = Resources::Load<UserLevelsDataSO>("Frame/UserLevels");
    ASSERT_NE(levels, nullptr);
    EXPECT_GT(levels->MaxLevel(), 5);
}

TEST_F(FrameContentTest, FrameSingletonsCarryPlayerDataAcrossScenes) {
    // Both scenes place the singletons, so loading the second one meets player data that already
    // exists. That is the case under test.
    SceneRegistry::Register("FrameContentTest_A", [] { PlaceFrameSingletons(); });
    SceneRegistry::Register("FrameContentTest_B", [] { PlaceFrameSingletons(); });
    LogCapture log;
    SceneManager::LoadScene("FrameContentTest_A");
    Engine::RunFrames(1);
    UserData* user = UserData::Instance.Get();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(user->Stats && user->Currency && user->EquipmentData && user->ItemsLoader);
    EXPECT_TRUE(PurchaseManager::Instance);
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Weapon_Grenade"), 3);
    EXPECT_EQ(user->Currency->GetCountMax(CurrencyTypes::Blueprint), 100);
    user->Stats->AddExpirience(120);
    EXPECT_EQ(user->Stats->Level(), 1);
    user->Currency->Add(CurrencyTypes::Gold, 5);
    user->EquipmentData->SetItemToSlot("Weapon_SVD", PlayerEquipmentData::SlotTypes::MainSlot);

    SceneManager::LoadScene("FrameContentTest_B");
    Engine::RunFrames(1);
    // The instance is fetched again because the earlier pointer may not outlive the scene change.
    // The test does not care whether it is the same object, just that the state is the same.
    UserData* next = UserData::Instance.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->EquipmentData->GetItemFromSlot(PlayerEquipmentData::SlotTypes::MainSlot), "Weapon_SVD");
    // 5 was added in the first scene and 15 is read here, so the player began with 10 and kept
    // both parts.
    EXPECT_EQ(next->Currency->GetCount(CurrencyTypes::Gold), 15);
    EXPECT_EQ(next->Stats->Level(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
