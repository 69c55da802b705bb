/*
 * Runs the item catalogue against a temporary resources folder holding a few small JSON assets.
 * The fixture points the resource root at that folder and writes two guns sharing one key, a hat,
 * and a list that also names an asset with no file. The tests then load, save and query the
 * catalogue through its static calls, while the gun type logs each load and save into a shared
 * vector that is cleared before every fixture test. The last test does without the fixture: it
 * starts the engine itself and uses an empty folder to see what a missing catalogue does.
 */
#include <fstream>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/items/ItemsDatabaseLoader.h"
#include "support/TempFolder.h"

namespace {
// Records the order in which items load and save their state.
std::vector<std::string> g_calls;

class TestGunSO : public ItemDataSO {
public:
    void Load() override { g_calls.push_back("load " + Key); }
    void Save() override { g_calls.push_back("save " + Key); }
};
REGISTER_DATA_ASSET(TestGunSO);
class TestOutfitSO : public ItemDataSO {};
REGISTER_DATA_ASSET(TestOutfitSO);

// A resources folder of its own, so the catalogue under test is the only "ItemsDatabase".
class CatalogueTest : public FrameFixture {
protected:
    // The old root is read before it is replaced, because TearDown needs it. Unloading after the
    // switch drops cached assets, so the next load has to read this folder.
    void SetUp() override {
        FrameFixture::SetUp();
        g_calls.clear();
        _oldRoot = Resources::Root();
        Resources::SetRoot(_folder.Path().string());
        Resources::UnloadAll();
        // "Slots" appears twice, with 2 and then 9, so a lookup shows which entry wins. Asset C
        // below repeats the key "Gun" for the same purpose.
        Write("A", R"({"$type":"TestGunSO","Key":"Gun","StaticParameters":[{"Key":"Slots","ValueI":2},{"Key":"Slots","ValueI":9},{"Key":"Tag","ValueS":"x","ValueF":1.5}]})");
        Write("B", R"({"$type":"TestOutfitSO","Key":"Hat"})");
        Write("C", R"({"$type":"TestGunSO","Key":"Gun"})");
        Write("ItemsDatabase", R"({"$type":"ItemsDatabaseSO","Items":["A","B","Missing","C"]})");
    }
    // The root goes back before the unload, so whatever loads next comes from the usual folder and
    // not from this temporary one.
    void TearDown() override {
        Resources::SetRoot(_oldRoot);
        Resources::UnloadAll();
        FrameFixture::TearDown();
    }
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(_folder / (name + ".json")) << json;
    }
    TempFolder _folder;
    std::string _oldRoot;
};
}  // namespace

TEST_F(CatalogueTest, LoadCallsEveryItemInOrderAndSaveNeedsALoad) {
    ItemsDatabase::Save();
    EXPECT_TRUE(g_calls.empty()) << "nothing loaded yet";

    SceneObject::Create("loader")->AddComponent<ItemsDatabaseLoader>()->Load();
    // The list holds A, B and C, but B is a TestOutfitSO, which does not override Load, so two
    // entries appear and not three.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"load Gun", "load Gun"}));
    ASSERT_NE(ItemsDatabase::Get(), nullptr);
    EXPECT_EQ(ItemsDatabase::Get()->Items.size(), 3u) << "the missing entry is left out";
    ItemsDatabase::Save();
    // Two loads plus two saves make 4, so index 2 is the first save.
    EXPECT_EQ(g_calls.size(), 4u);
    EXPECT_EQ(g_calls[2], "save Gun");
}

TEST_F(CatalogueTest, GetReloadsWhenTheAssetIsGone) {
    ItemsDatabaseSO* first = ItemsDatabase::Get();
    ASSERT_NE(first, nullptr);
    Resources::UnloadAll();
    // The first pointer is not touched after the unload. Code that keeps such a pointer across
    // UnloadAll has to ask Get again.
    ItemsDatabaseSO* again = ItemsDatabase::Get();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Items.size(), 3u);
}

TEST_F(CatalogueTest, LookupByKeyAndType) {
    LogCapture log;
    ItemDataSO* item = nullptr;
    EXPECT_FALSE(ItemsDatabase::GetFromKey("", item));
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // The same failing lookup runs twice and must log twice: the message is not limited to once
    // per key. The empty key above fails silently.
    EXPECT_FALSE(ItemsDatabase::GetFromKey("Nope", item));
    EXPECT_FALSE(ItemsDatabase::GetFromKey("Nope", item));
    EXPECT_EQ(log.Count("Item not found: Nope"), 2);

    ASSERT_TRUE(ItemsDatabase::GetFromKey("Gun", item));
    EXPECT_EQ(item->name, "A") << "the earlier duplicate wins";

    TestOutfitSO* outfit = nullptr;
    EXPECT_TRUE(ItemsDatabase::GetFromKey("Hat", outfit));
    EXPECT_EQ(outfit->Key, "Hat");
    log.Clear();
    // The key exists but its item is a gun. The lookup fails without a log entry and overwrites
    // the pointer, which still held the hat, with null.
    EXPECT_FALSE(ItemsDatabase::GetFromKey("Gun", outfit));
    EXPECT_EQ(outfit, nullptr);
    EXPECT_EQ(log.Entries().size(), 0u);

    auto guns = ItemsDatabase::Get()->GetItemsOfType<TestGunSO>();
    ASSERT_EQ(guns.size(), 2u);
    EXPECT_EQ(guns[0]->name, "A");
    EXPECT_EQ(guns[1]->name, "C");
}

TEST_F(CatalogueTest, StaticParametersByKey) {
    ItemDataSO* gun = nullptr;
    ASSERT_TRUE(ItemsDatabase::GetFromKey("Gun", gun));
    const StaticParameter* slots = gun->GetStaticParameter("Slots");
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->GetValue<int>(), 2);
    EXPECT_EQ(gun->GetStaticParameter("slots"), nullptr) << "case-sensitive";
    StaticParameter tag;
    ASSERT_TRUE(gun->TryGetStaticParameter("Tag", tag));
    EXPECT_EQ(tag.GetValue<std::string>(), "x");
    EXPECT_FLOAT_EQ(tag.GetValue<float>(), 1.5f);
    // The entry stores 1.5 as a float. Asking for a double gives 0.0, so the stored number is not
    // converted between the two types.
    EXPECT_EQ(tag.GetValue<double>(), 0.0);
    EXPECT_FALSE(gun->TryGetStaticParameter("None", tag));
}

TEST(CatalogueMissing, MissingResourceLogsAndLeavesTheBufferEmpty) {
    Engine::Init({});
    Log::SetConsoleEnabled(false);
    TempFolder empty;
    const std::string old = Resources::Root();
    Resources::SetRoot(empty.Path().string());
    Resources::UnloadAll();
    LogCapture log;
    EXPECT_EQ(ItemsDatabase::Get(), nullptr);
    ItemDataSO* item = nullptr;
    EXPECT_FALSE(ItemsDatabase::GetFromKey("Weapon_UMP", item));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ItemsDatabase"));
    Resources::SetRoot(old);
    Resources::UnloadAll();
    Engine::Shutdown();
}
