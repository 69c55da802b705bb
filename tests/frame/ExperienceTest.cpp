/*
 * Checks how a total of experience points turns into a level, its bounds and events. The table
 * holds the size of each level, not running totals: sizes 100, 200 and 300 make levels that start
 * at 0, 100 and 300, and a full total of 600. The total is kept in the preference store, and
 * adding, setting and the plain property write differ in the events they raise.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/player/UserStatsData.h"

namespace {
class ExperienceTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Resources::AddInMemory("Test/Levels100",
                               R"({"$type":"UserLevelsDataSO","Levels":[{"Experience":100},{"Experience":200},{"Experience":300}]})");
        stats = SceneObject::Create("stats")->AddComponent<UserStatsData>();
        stats->LevelsData = AssetRef<UserLevelsDataSO>("Test/Levels100");
        // Both listeners write to one list, so the order between the two events can be checked as
        // well.
        stats->LevelUpEvent.AddListener([this] { order.push_back("levelup"); });
        stats->ExpirienceChangedEvent.AddListener([this] { order.push_back("changed"); });
    }
    UserStatsData* stats = nullptr;
    std::vector<std::string> order;
};
}  // namespace

TEST_F(ExperienceTest, LevelFromSummedSizes) {
    // A level starts exactly at its bound: 299 is still level 1 and 300 is level 2. Past the end
    // of the table the last level stays, and a negative total counts as level 0.
    for (auto [exp, level] : {std::pair{0, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {599, 2}, {600, 2}, {5000, 2}, {-10, 0}})
        EXPECT_EQ(stats->CalculateLevelOfExp(exp), level) << exp;
    EXPECT_EQ(stats->GetLevelExpMin(1), 100);
    EXPECT_EQ(stats->GetLevelExpMax(1), 300);
    EXPECT_EQ(stats->GetLevelExpSize(1), 200);
    // A level past the table is read as the last one, which starts at 300. GetExpOfLevel below
    // instead gives the full sum of 600 for such a level.
    EXPECT_EQ(stats->GetLevelExpMin(5), 300);
    EXPECT_EQ(stats->GetExpOfLevel(0), 0);
    EXPECT_EQ(stats->GetExpOfLevel(2), 300);
    EXPECT_EQ(stats->GetExpOfLevel(9), 600);
    EXPECT_EQ(stats->LevelsData->MaxLevel(), 2);
    int max = 0;
    EXPECT_TRUE(stats->TryGetMaxExpirience(max));
    // This maximum is not the limit for adding, which stops at 600.
    EXPECT_EQ(max, 300);

    stats->SetExpirience(150);
    EXPECT_EQ(stats->Level(), 1);
    EXPECT_EQ(stats->GetLevelExp(), 50);
}

TEST_F(ExperienceTest, AddAcrossTwoLevelsRaisesOneLevelUpThenChanged) {
    // From 0 to 350 the total passes both 100 and 300, yet one level-up is raised, and it comes
    // before the change event.
    stats->AddExpirience(350);
    EXPECT_EQ(PreferenceStore::GetInt("UserExpirience"), 350);
    EXPECT_EQ(stats->Level(), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"levelup", "changed"}));

    order.clear();
    stats->AddExpirience(0);
    EXPECT_EQ(order, (std::vector<std::string>{"changed"}));
}

TEST_F(ExperienceTest, SetNeverRaisesLevelUp) {
    stats->SetExpirience(400);
    EXPECT_EQ(stats->Level(), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"changed"}));
    stats->Expirience(10);
    EXPECT_EQ(stats->Expirience(), 10);
    EXPECT_EQ(order.size(), 1u) << "the plain property write raises nothing";
}

TEST_F(ExperienceTest, CapAtTableTotalAndAddingNeverLowers) {
    stats->AddExpirience(10'000);
    EXPECT_EQ(stats->Expirience(), 600);
    // A total above the cap (set directly) is not pulled down by the next add.
    stats->SetExpirience(900);
    // Cutting 910 to the cap would give 600 and take points away, so the total stays at 900. A
    // negative amount still counts: 900 - 850 = 50.
    stats->AddExpirience(10);
    EXPECT_EQ(stats->Expirience(), 900);
    stats->AddExpirience(-850);
    EXPECT_EQ(stats->Expirience(), 50);
}

TEST_F(ExperienceTest, LevelDownRaisesNoLevelUp) {
    stats->SetExpirience(350);
    order.clear();
    stats->AddExpirience(-300);
    EXPECT_EQ(stats->Level(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"changed"}));
}

TEST_F(ExperienceTest, MissingOrEmptyTableIsSafe) {
    stats->LevelsData = AssetRef<UserLevelsDataSO>();
    // Without a table the level is -1, which keeps it apart from the real level 0.
    EXPECT_EQ(stats->CalculateLevelOfExp(50), -1);
    EXPECT_EQ(stats->GetLevelExpMin(), 0);
    EXPECT_EQ(stats->GetLevelExpMax(3), 0);
    int max = 5;
    EXPECT_FALSE(stats->TryGetMaxExpirience(max));
    // On failure the output is set to 0 and does not keep the caller's 5.
    EXPECT_EQ(max, 0);
    stats->AddExpirience(1'000'000);
    EXPECT_EQ(stats->Expirience(), 1'000'000) << "no table, no cap";
}
