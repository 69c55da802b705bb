/*
 * Checks a player's loadout record: items per slot and outfit part for a selected character, item
 * counts kept in the preference store, and the record itself saved there as JSON. Setters act on
 * the selected character and raise events, which the fixture collects. Load lays the stored text
 * over the current values, or rejects it whole and leaves both the record and the text as they
 * were. Later tests put the record beside a UserData component, which loads it when created and
 * saves it when destroyed, so that it passes from scene to scene.
 */
#include <limits>
#include <utility>
#include <vector>

#include "FrameFixture.h"
#include "frame/player/PlayerEquipmentAdder.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "platform/core/Scene.h"
#include "support/TempFolder.h"

using Slot = PlayerEquipmentData::SlotTypes;

namespace {
class EquipmentTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        equipment = MakeEquipment("equipment");
        equipment->SlotChangedEvent.AddListener([this](int c, Slot s) { slotEvents.emplace_back(c, s); });
        equipment->OutfitChangedEvent.AddListener([this](int c, OutfitTypes o) { outfitEvents.emplace_back(c, o); });
        equipment->EquipChangedEvent.AddListener([this] { ++equipEvents; });
    }
    // Makes a record with two characters, so that a change to the selected one can be checked
    // against the other, and with names that can be recognised after a save and load.
    static PlayerEquipmentData* MakeEquipment(const char* name) {
        auto* e = SceneObject::Create(name)->AddComponent<PlayerEquipmentData>();
        e->Characters = {CharacterData{}, CharacterData{}};
        e->Characters[0].Name = "A";
        e->Characters[1].Name = "B";
        return e;
    }
    PlayerEquipmentData* equipment = nullptr;
    // Each pair holds the character index and the slot that the event reported, in the order the
    // events were raised.
    std::vector<std::pair<int, Slot>> slotEvents;
    std::vector<std::pair<int, OutfitTypes>> outfitEvents;
    int equipEvents = 0;
};
}  // namespace

TEST_F(EquipmentTest, NewRecordHasDefaultLoadout) {
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::MainSlot), "Weapon_UMP");
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::ShotgunSlot), "Weapon_SPAS");
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::SniperSlot), "Weapon_SVD");
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::ThrowingSlot1), "Weapon_Grenade");
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::UsageSlot1), "Weapon_AID");
    // This slot has no default item, and All names no single slot, so both read as an empty
    // string.
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::PrimarySlot), "");
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::All), "");
}

TEST_F(EquipmentTest, SlotAndOutfitChangesRaiseTheirEvents) {
    equipment->SelectedCharacter = 1;
    equipment->SetItemToSlot("Weapon_M4", Slot::UsageSlot2);
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::UsageSlot2), "Weapon_M4");
    // The write went to the selected character 1; character 0 keeps its empty slot.
    EXPECT_EQ(equipment->Characters[0].UsageSlot2, "");

    // All is not a place to store an item, yet the call still raises the slot event with the
    // selected character's index.
    equipment->SetItemToSlot("Weapon_M4", Slot::All);
    ASSERT_EQ(slotEvents.size(), 2u);
    EXPECT_EQ(slotEvents[1], std::make_pair(1, Slot::All));
    EXPECT_EQ(static_cast<int>(slotEvents[1].second), -1);

    equipment->SetOutfit("Helmet_1", OutfitTypes::Head);
    EXPECT_EQ(equipment->GetOutfit(OutfitTypes::Head), "Helmet_1");
    // The text "NONE" clears the part: it reads back as an empty string, not as the word itself.
    equipment->SetOutfit("NONE", OutfitTypes::Head);
    EXPECT_EQ(equipment->GetOutfit(OutfitTypes::Head), "");
    equipment->SetOutfit("Mask", OutfitTypes::Face);
    equipment->SetOutfit("Boots", OutfitTypes::Foot);
    EXPECT_EQ(equipment->GetOutfit(OutfitTypes::Face), "Mask") << "face and foot keep separate fields";
    equipment->SetOutfit("X", OutfitTypes::All);
    EXPECT_EQ(equipment->GetOutfit(OutfitTypes::All), "");
    // Head is set twice, then Face, Foot and All once each. Entry 1 is the "NONE" call, so
    // clearing a part reports it like any other change.
    EXPECT_EQ(outfitEvents.size(), 5u);
    EXPECT_EQ(outfitEvents[1], std::make_pair(1, OutfitTypes::Head));
    // This event follows slot and outfit changes alike: 2 slot calls and 5 outfit calls make 7.
    EXPECT_EQ(equipEvents, 7);
}

TEST_F(EquipmentTest, StartedItemsSeedOnlyMissingCounts) {
    equipment->StartedItems = {{"Weapon_Grenade", 3}, {"Weapon_AID", 2}};
    // A stored 0 is not the same as no stored count. Load seeds the grenades with 3 because their
    // key is absent, and leaves this item at 0 because its key exists.
    PlayerEquipmentData::SetItemCount("Weapon_AID", 0);
    equipment->Load();
    EXPECT_EQ(PreferenceStore::GetInt("Weapon_Grenade_count"), 3);
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Weapon_AID"), 0);
    // A player who has used up the starting items must not get them back at the next load.
    PlayerEquipmentData::SetItemCount("Weapon_Grenade", 0);
    equipment->Load();
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Weapon_Grenade"), 0);
}

TEST_F(EquipmentTest, CountsUseAndAddInSixtyFourBits) {
    EXPECT_FALSE(PlayerEquipmentData::TryUseItem("Weapon_AID", 1));
    // A failed use must write nothing. A stored 0 would make the key exist, and Load would then no
    // longer seed a starting count for the item.
    EXPECT_FALSE(PreferenceStore::HasKey("Weapon_AID_count"));
    PlayerEquipmentData::AddItemCount("Weapon_AID", 2);
    EXPECT_TRUE(PlayerEquipmentData::TryUseItem("Weapon_AID", 2));
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Weapon_AID"), 0);
    // The count by slot goes through the item in that slot, here the default "Weapon_AID", so it
    // agrees with the count by key.
    EXPECT_EQ(equipment->GetItemCount(Slot::UsageSlot1), 0);
    EXPECT_EQ(equipment->GetItemCount(Slot::UsageSlot2), 0) << "empty slot";

    // The sum would be 9 above the largest int, so it has to be formed in a wider type and cut to
    // 2147483647 instead of wrapping to a negative count.
    PlayerEquipmentData::SetItemCount("Ammo", std::numeric_limits<int>::max() - 1);
    PlayerEquipmentData::AddItemCount("Ammo", 10);
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Ammo"), std::numeric_limits<int>::max());
    // Added to directly, this value would fall below the int range. It is first read as 0, so
    // adding -10 stores -10.
    PlayerEquipmentData::SetItemCount("Ammo", std::numeric_limits<int>::min() + 1);
    PlayerEquipmentData::AddItemCount("Ammo", -10);
    // A count below zero reads as 0 (the sum starts from there); what is stored is kept as written.
    EXPECT_EQ(PreferenceStore::GetInt("Ammo_count"), -10);
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Ammo"), 0);
}

TEST_F(EquipmentTest, RecordRoundTripThroughStoreFile) {
    TempFolder folder;
    ASSERT_TRUE(PreferenceStore::Open(folder / "prefs.sqlite3"));
    equipment->SelectedCharacter = 1;
    equipment->SetItemToSlot("Weapon_AK", Slot::MainSlot);
    // An empty slot is a value of its own: after the load it must come back empty and not as the
    // default "Weapon_SVD".
    equipment->SetItemToSlot("", Slot::SniperSlot);
    equipment->SetOutfit("Vest_2", OutfitTypes::Body);
    equipment->SetOutfit("Watch", OutfitTypes::Wrist);
    equipment->ArmorBody = "Armor_1";
    equipment->StartedItems = {{"Weapon_Grenade", 3}};
    equipment->Save();
    // Closing and opening the store again makes the values below come from the file and not from
    // what was held in memory.
    PreferenceStore::Close();

    ASSERT_TRUE(PreferenceStore::Open(folder / "prefs.sqlite3"));
    auto* fresh = SceneObject::Create("fresh")->AddComponent<PlayerEquipmentData>();
    // The new record starts with one character, so finding two after the load shows that the list
    // came from the store.
    fresh->Characters = {CharacterData{}};
    fresh->Load();
    EXPECT_EQ(fresh->SelectedCharacter, 1);
    ASSERT_EQ(fresh->Characters.size(), 2u);
    EXPECT_EQ(fresh->Characters[1].Name, "B");
    EXPECT_EQ(fresh->GetItemFromSlot(Slot::MainSlot), "Weapon_AK");
    EXPECT_EQ(fresh->GetItemFromSlot(Slot::SniperSlot), "");
    EXPECT_EQ(fresh->GetOutfit(OutfitTypes::Body), "Vest_2");
    EXPECT_EQ(fresh->GetOutfit(OutfitTypes::Wrist), "Watch");
    EXPECT_EQ(fresh->ArmorBody, "Armor_1");
    ASSERT_EQ(fresh->StartedItems.size(), 1u);
    EXPECT_EQ(fresh->StartedItems[0].Count, 3);
    // Comparing the whole text also covers the fields that have no check of their own above.
    EXPECT_EQ(fresh->ToJson(), equipment->ToJson());
    EXPECT_NE(PreferenceStore::GetString("PlayerEquipmentData").find("\n    \"SelectedCharacter\": 1"), std::string::npos)
        << "pretty-printed";
    // The store is closed while the temporary folder still exists, as the folder object goes out
    // of scope right after this.
    PreferenceStore::Close();
}

TEST_F(EquipmentTest, AbsentMembersKeepCurrentValues) {
    equipment->ArmorBody = "Armor_Keep";
    // The text leaves out the characters and the armor, which must stay as they are, and it holds
    // an unknown member, which must be ignored without failing the load.
    PreferenceStore::SetString("PlayerEquipmentData", R"({"SelectedCharacter": 1, "Extra": {"whatever": []}})");
    equipment->Load();
    EXPECT_EQ(equipment->SelectedCharacter, 1);
    EXPECT_EQ(equipment->Characters.size(), 2u);
    EXPECT_EQ(equipment->ArmorBody, "Armor_Keep");

    // A character listed with some fields gets the new-record defaults for the others.
    PreferenceStore::SetString("PlayerEquipmentData", R"({"SelectedCharacter": 0, "Characters": [{"MainSlot": "Weapon_AK"}]})");
    // The load above left character 1 selected. The new text lists a single character, so it also
    // sets the selection back to 0, inside the new list.
    equipment->Load();
    // A list that is present replaces the old one and is not merged by index: two characters
    // become one.
    ASSERT_EQ(equipment->Characters.size(), 1u);
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::MainSlot), "Weapon_AK");
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::SniperSlot), "Weapon_SVD");
}

TEST_F(EquipmentTest, BadRecordLogsOnceKeepsDefaultsAndStoredText) {
    // Each text breaks one rule: broken JSON, a top level that is not an object, members of the
    // wrong type, a fraction as a count, a selection of 7 with two characters, and an empty
    // character list.
    const char* bad[] = {
        "{not json",
        "[1, 2]",
        R"({"SelectedCharacter": "one"})",
        R"({"Characters": [{"MainSlot": 5}]})",
        R"({"Characters": {"MainSlot": "x"}})",
        R"({"ArmorBody": 3, "SelectedCharacter": 1})",
        R"({"StartedItems": [{"Key": "a", "Count": 1.5}]})",
        R"({"SelectedCharacter": 7})",
        R"({"Characters": []})",
    };
    for (const char* text : bad) {
        // One bad text pairs a wrong armor type with a valid selection of 1. Starting from 0, a
        // load that applied half of it would show in the comparison below.
        equipment->SelectedCharacter = 0;
        const std::string before = equipment->ToJson();
        PreferenceStore::SetString("PlayerEquipmentData", text);
        LogCapture log;
        equipment->Load();
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
        EXPECT_EQ(equipment->ToJson(), before) << text;
        // The load must not write the defaults over a text it could not read.
        EXPECT_EQ(PreferenceStore::GetString("PlayerEquipmentData"), text);
    }
}

TEST_F(EquipmentTest, NoCharacterIsAnErrorNotACrash) {
    equipment->Characters.clear();
    LogCapture log;
    // Without a character the getter falls back to the new-record default, while the setter below
    // must not add a character to hold its item.
    EXPECT_EQ(equipment->GetItemFromSlot(Slot::MainSlot), "Weapon_UMP");
    equipment->SetItemToSlot("Weapon_AK", Slot::MainSlot);
    EXPECT_TRUE(equipment->Characters.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Selected character 0 not exist"));
}

namespace {
// Player data as the frame places it: one object per scene.
SceneObject* MakeUserData(const char* name) {
    // The batch holds back the components' creation step until it goes out of scope, so UserData
    // finds its equipment and loader already set when it loads.
    CreationBatch batch;
    auto* o = SceneObject::Create(name);
    auto* equipment = o->AddComponent<PlayerEquipmentData>();
    equipment->Characters = {CharacterData{}};
    auto* loader = o->AddComponent<ItemsDatabaseLoader>();
    auto* user = o->AddComponent<UserData>();
    user->EquipmentData = equipment;
    user->ItemsLoader = loader;
    return o;
}
}  // namespace

TEST_F(EquipmentTest, SecondUserDataNeitherLoadsNorSaves) {
    PreferenceStore::SetString("PlayerEquipmentData", R"({"ArmorBody": "Stored"})");
    auto* first = MakeUserData("first");
    auto* second = MakeUserData("second");
    // The first one created is the instance and stays so. The second does not load, so its armor
    // keeps the empty default instead of the stored text.
    EXPECT_EQ(UserData::Instance.Get(), first->GetComponent<UserData>());
    EXPECT_EQ(first->GetComponent<PlayerEquipmentData>()->ArmorBody, "Stored");
    EXPECT_EQ(second->GetComponent<PlayerEquipmentData>()->ArmorBody, "");

    second->GetComponent<PlayerEquipmentData>()->ArmorBody = "FromSecond";
    DestroyImmediate(second);
    // Comparing the exact text shows that nothing was written: a save would have put the full
    // pretty-printed record here.
    EXPECT_EQ(PreferenceStore::GetString("PlayerEquipmentData"), R"({"ArmorBody": "Stored"})");
    DestroyImmediate(first);
    // The instance saves the whole record when it goes, so the stored text is no longer the short
    // one from above and the check looks for the value alone.
    EXPECT_NE(PreferenceStore::GetString("PlayerEquipmentData").find("\"Stored\""), std::string::npos);
}

TEST_F(EquipmentTest, SceneChangeHandsTheRecordToTheNextScene) {
    SceneRegistry::Register("FrameTest_A", [] { MakeUserData("user"); });
    SceneRegistry::Register("FrameTest_B", [] { MakeUserData("user"); });
    SceneManager::LoadScene("FrameTest_A");
    // The load takes effect while a frame runs, so the scene's UserData is looked up after one
    // frame.
    Engine::RunFrames(1);
    // A Ref tests false once its object is destroyed, which a raw pointer could not tell after the
    // scene change.
    Ref<UserData> a = UserData::Instance;
    ASSERT_TRUE(a);
    a->EquipmentData->SetItemToSlot("Weapon_AK", Slot::MainSlot);  // no explicit save

    SceneManager::LoadScene("FrameTest_B");
    Engine::RunFrames(1);
    UserData* b = UserData::Instance.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a) << "the old scene's copy is gone";
    // This depends on order: the old UserData has to save and give up the instance before the new
    // one is created. Otherwise the new one would load an older record, or count as a second one
    // and load nothing.
    EXPECT_EQ(b->EquipmentData->GetItemFromSlot(Slot::MainSlot), "Weapon_AK");
}

TEST_F(EquipmentTest, SceneAddersChangeCounts) {
    Resources::AddInMemory("Test/Items/Medkit", R"({"$type":"ItemDataSO","Key":"Medkit"})");
    auto* adder = SceneObject::Create("adder")->AddComponent<PlayerEquipmentAdder>();
    LogCapture log;
    adder->AddItemCount(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Item is not set"));
    adder->Item = AssetRef<ItemDataSO>("Test/Items/Medkit");
    // The forms that take just a number use the key of the Item asset: set to 2, then add 3, gives
    // 5 under "Medkit".
    adder->SetItemCount(2);
    adder->AddItemCount(3);
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Medkit"), 5);
    adder->AddItemCount("Rocket", -1);
    EXPECT_EQ(PreferenceStore::GetInt("Rocket_count"), -1) << "the unguarded form";
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Rocket"), 0) << "read back within [0, 2^31-1]";
    adder->SetItemCount("Rocket", 4);
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Rocket"), 4);
}
