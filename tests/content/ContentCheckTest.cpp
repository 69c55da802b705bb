// The start-up content check: the shipped content passes; each kind of broken content is named with its
// file, and what reads it falls back safely.
#include <gtest/gtest.h>
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

#include "actors/player/PlayerParametersSO.h"
#include "frame/ContentCheck.h"
#include "levels/LocationSO.h"
#include "levels/MissionSO.h"
#include "meta/shop/ShopListSO.h"
#include "platform/animation/Animation.h"
#include "platform/core/Assets.h"

namespace {
using ContentCheckTest = EngineTest;

// Both fragments must stand in the same line, so a file name in one message and a problem in
// another do not pass as a match.
bool Holds(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const std::string& l : lines)
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

// The result is streamed after a check, and gtest evaluates that part only when the check fails.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}
}  // namespace

TEST_F(ContentCheckTest, TheShippedContentHasNoProblem) {
    const ContentCheck::Result r = ContentCheck::Run();
    EXPECT_TRUE(r.errors.empty()) << Join(r.errors);
    // Warnings are checked apart because Ok() stays true with them, as the picture case below
    // shows.
    EXPECT_TRUE(r.warnings.empty()) << Join(r.warnings);
}

TEST_F(ContentCheckTest, BrokenContentIsNamedWithItsFile) {
    // The reward case refers to these two: a currency that can be paid and a plain item that
    // cannot. They stay registered for all the cases, and since the picture case expects Ok(),
    // they must raise no error themselves.
    Resources::AddInMemory("Test/Payable", R"({"$type":"RewardItemSO","Name":"Money","IsCurrency":true})");
    Resources::AddInMemory("Test/Trophy", R"({"$type":"RewardItemSO","Name":"Trophy"})");
    const struct {
        const char* path;
        const char* json;
        const char* problem;
        // True puts the problem among the errors and makes Ok() false; false puts it among the
        // warnings and leaves Ok() true.
        bool error;
    } cases[] = {
        {"Test/Malformed", R"({"$type":"LevelInfoSO", "SceneName": )", "could not be read", true},
        {"Test/NoType", R"({"SceneName":"Level_1_1"})", "has no \"$type\"", true},
        {"Test/BadField", R"({"$type":"LevelInfoSO","SceneName":"Level_1_1","Expirience":"lots"})",
         "Field 'Expirience' of resource 'Test/BadField' should be", true},
        {"Test/UnknownScene", R"({"$type":"LevelInfoSO","SceneName":"Level_9_9"})", "scene 'Level_9_9' is not a scene", true},
        {"Test/DanglingMap", R"({"$type":"LocationSO","Name":"X","MapTexture":"Locations/NoSuchMap"})",
         "'MapTexture' names 'Locations/NoSuchMap', which is not an asset", true},
        {"Test/WrongKindMap", R"({"$type":"LocationSO","Name":"Y","MapTexture":"Missions/Mission_1"})",
         "'MapTexture' names 'Missions/Mission_1', an asset of another kind", true},
        {"Test/DanglingLevel", R"({"$type":"MissionSO","Key":"T","Levels":["Levels/Level_1_1","Levels/Nope"]})",
         "'Levels' names 'Levels/Nope', which is not an asset", true},
        {"Test/NotAList", R"({"$type":"ShopListSO","Items":"Shop/Famas"})",
         "Field 'Items' of resource 'Test/NotAList' should be a list of asset paths", true},
        // Readers with their own entry kinds say it the same way.
        {"Test/ImpactsNotAList", R"({"$type":"ImpactFxSO","Impacts":"Fx/Sparks"})",
         "Field 'Impacts' of resource 'Test/ImpactsNotAList' should be a list of impacts", true},
        {"Test/SoundsNotAList", R"({"$type":"ImpactSoundSO","Impacts":{"PhysMaterial":"Metal"}})",
         "Field 'Impacts' of resource 'Test/SoundsNotAList' should be a list of impacts", true},
        {"Test/ArmorNotAList", R"({"$type":"ArmorAbsorptionTableSO","Items":3})",
         "Field 'Items' of resource 'Test/ArmorNotAList' should be a list of absorption entries", true},
        {"Test/WeaponNotAList", R"({"$type":"WeaponDataSO","Key":"Weapon_T","Parameters":{}})",
         "Field 'Parameters' of resource 'Test/WeaponNotAList' should be a list of parameters", true},
        {"Test/PlayerNotAList", R"({"$type":"PlayerParametersSO","Key":"P","StaticParameters":"Health"})",
         "Field 'StaticParameters' of resource 'Test/PlayerNotAList' should be a list of parameters", true},
        {"Test/NotAPath", R"({"$type":"ItemsDatabaseSO","Items":[7]})",
         "Field 'Items' of resource 'Test/NotAPath': an entry is not an asset path", true},
        {"Test/NoTemplate", R"({"$type":"ItemDataSO","Key":"Weapon_X","ObjectTemplate":"Weapons/NoSuchGun"})",
         "object template 'Weapons/NoSuchGun' is not registered", true},
        {"Test/UnpaidReward",
         R"({"$type":"LevelInfoSO","SceneName":"Level_1_1","Rewards":[{"Item":"Test/Payable","Count":5},{"Item":"Test/Trophy","Count":1}]})",
         "the reward line of 'Test/Trophy' can never be paid", true},
        {"Test/NoPicture", R"({"$type":"Sprite","texture":"textures/none.png"})",
         "'content/textures/none.png' is missing; it is drawn as a plain quad", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Resources::AddInMemory(c.path, c.json);
        // Made anew in each pass and before Run, so it holds the log lines of this case alone.
        LogCapture log;
        const ContentCheck::Result r = ContentCheck::Run();
        // Test/NoType becomes content/resources/Test/NoType.json, the form the messages use.
        const std::string file = std::string("content/resources/") + c.path + ".json";
        EXPECT_TRUE(Holds(c.error ? r.errors : r.warnings, file, c.problem)) << Join(r.errors) << Join(r.warnings);
        EXPECT_EQ(r.Ok(), !c.error);
        // Nothing else is blamed, and each problem is one log line.
        for (const std::string& e : r.errors) EXPECT_NE(e.find("content/resources/Test/"), std::string::npos) << e;
        EXPECT_TRUE(log.Contains(c.error ? LogLevel::Error : LogLevel::Warning, std::string("Content: ") + file));
        // Taken out before the next case: a broken asset left behind would be reported again and
        // make Ok() false for the picture case.
        Resources::RemoveInMemory(c.path);
    }
    Resources::RemoveInMemory("Test/Payable");
    Resources::RemoveInMemory("Test/Trophy");

    // What reads broken content falls back: a dangling reference reads as absent, a level that is not a
    // path or does not load is an empty slot the mission reports on use (the levels after it keep their
    // places), a list of another kind keeps the default, a malformed asset does not load.
    Resources::AddInMemory("Test/DanglingMap", R"({"$type":"LocationSO","Name":"X","MapTexture":"Locations/NoSuchMap"})");
    // The number 5 and a path to no asset take the first two slots; the good level behind them
    // shows whether a slot is kept or dropped.
    Resources::AddInMemory("Test/Slots", R"({"$type":"MissionSO","Key":"T","Levels":[5,"Levels/Nope","Levels/Level_1_1"]})");
    Resources::AddInMemory("Test/NotAList", R"({"$type":"ShopListSO","Items":{"Item":"Shop/Famas"}})");
    Resources::AddInMemory("Test/Malformed", "{");
    // One list is a string and the one beside it is sound, to show that the reader gives up the
    // field and not the whole asset.
    Resources::AddInMemory("Test/PlayerNotAList",
                           R"({"$type":"PlayerParametersSO","Key":"P","StaticParameters":"Health","Parameters":[{"PPKey":"Health"}]})");
    auto* location = Resources::Load<LocationSO>("Test/DanglingMap");
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->MapTexture.Get(), nullptr);
    auto* mission = Resources::Load<MissionSO>("Test/Slots");
    ASSERT_NE(mission, nullptr);
    // ASSERT rather than EXPECT, as the three slots are indexed next.
    ASSERT_EQ(mission->LevelCount(), 3);
    EXPECT_EQ(mission->Levels[0].Get(), nullptr);
    EXPECT_EQ(mission->Levels[1].Get(), nullptr);
    // Pointers are compared: the slot and a direct Load must give the same object. Had the empty
    // slots been dropped, this level would sit at index 0.
    EXPECT_EQ(mission->Levels[2].Get(), Resources::Load<LevelInfoSO>("Levels/Level_1_1"));
    auto* shop = Resources::Load<ShopListSO>("Test/NotAList");
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->Items.empty());
    EXPECT_EQ(Resources::LoadAsset("Test/Malformed"), nullptr);
    auto* player = Resources::Load<PlayerParametersSO>("Test/PlayerNotAList");  // the list beside it is still read
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->StaticParameters.empty());
    ASSERT_EQ(player->Parameters.size(), 1u);
    EXPECT_EQ(player->Parameters[0].PPKey, "Health");
    for (const char* path : {"Test/DanglingMap", "Test/Slots", "Test/NotAList", "Test/Malformed", "Test/PlayerNotAList"})
        Resources::RemoveInMemory(path);
    // With the five assets gone the check passes again, so nothing of them is left in what Run
    // looks at.
    EXPECT_TRUE(ContentCheck::Run().Ok());
}

TEST_F(ContentCheckTest, ABrokenAnimatorControllerIsNamedWithItsFile) {
    TempFolder folder;
    // Copied into a string, as it is needed to put the root back after SetRoot has changed it.
    const std::string previous = AnimatorController::Root();
    {
        // Each stream is a temporary that ends with its statement, so the file is written out and
        // closed before Run reads it. This JSON breaks off inside the layers array.
        std::ofstream(folder / "Malformed.json") << "{\"layers\": [";
        // Well-formed JSON that is wrong in its meaning: the one transition leads to Nowhere,
        // while the layer's one state is Idle.
        std::ofstream(folder / "Dangling.json") << R"({"parameters":[{"name":"Go","type":"Bool"}],
            "layers":[{"name":"Base Layer","defaultState":"Idle","states":[{"name":"Idle","clip":{"length":1},
            "transitions":[{"to":"Nowhere","conditions":[{"parameter":"Go","mode":"If"}]}]}]}]})";
    }
    AnimatorController::SetRoot(folder.Path().string());
    // Controllers loaded from the former root are dropped, so that Run reads from the folder.
    AnimatorController::UnloadAll();
    const ContentCheck::Result r = ContentCheck::Run();
    // The root and the loaded controllers outlive this test, so both are reset before the results
    // are judged; the last Run then reads the shipped controllers, and so do later tests.
    AnimatorController::SetRoot(previous);
    AnimatorController::UnloadAll();
    EXPECT_TRUE(Holds(r.errors, "Malformed.json", "")) << Join(r.errors);
    EXPECT_TRUE(Holds(r.errors, "Dangling.json", "Nowhere")) << Join(r.errors);
    EXPECT_TRUE(ContentCheck::Run().Ok());
}
