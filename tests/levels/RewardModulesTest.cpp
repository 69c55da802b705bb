/*
 * Raises event channels by hand and checks what the counting modules pass on to the level manager.
 * Channels and the money item are registered as in-memory assets, and a module is tied to them by
 * path. Raises add up inside a module until Reward turns them into one line in the manager's
 * DynamicRewards. The manager is created in SetUp, ahead of the modules that report to it.
 */
#include "LevelsFixture.h"
#include "levels/DynamicRewardModule_Headshots.h"
#include "levels/DynamicRewardModule_Kills.h"
#include "levels/LevelManager.h"
#include "platform/core/Scene.h"

namespace {
class RewardModulesTest : public LevelsFixture {
protected:
    void SetUp() override {
        LevelsFixture::SetUp();
        Resources::AddInMemory("Test/Events/Kill", R"({"$type":"EventSO","ID":"Kill"})");
        Resources::AddInMemory("Test/Events/Headshot", R"({"$type":"EventSO","ID":"Headshot"})");
        Resources::AddInMemory("Test/Rewards/Money", R"({"$type":"RewardItemSO","Name":"Money","IsCurrency":true})");
        manager = SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
    }
    template <class T>
    T* MakeModule(const char* channel) {
        // Holds back the module's start until the function returns, so Listen and Item are already
        // set when it begins to listen.
        CreationBatch batch;
        auto* m = SceneObject::Create("Module")->AddComponent<T>();
        m->Listen = AssetRef<EventSO>(channel);
        m->Item = AssetRef<RewardItemSO>("Test/Rewards/Money");
        return m;
    }
    // Loads the channel by path each time; this counts only because Load gives back the same
    // object the module listens to.
    static void Raise(const char* channel, int times) {
        for (int i = 0; i < times; ++i) Resources::Load<EventSO>(channel)->Call();
    }
    LevelManager* manager = nullptr;
};
}  // namespace

TEST_F(RewardModulesTest, CountedRaisesBecomeOneLineOnWinOrLoss) {
    auto* kills = MakeModule<DynamicRewardModule_Kills>("Test/Events/Kill");
    auto* heads = MakeModule<DynamicRewardModule_Headshots>("Test/Events/Headshot");
    heads->PerHeadshotCount = 10;
    Raise("Test/Events/Kill", 7);
    Raise("Test/Events/Headshot", 2);

    // One module is told of a loss and the other of a win, and both must add their line, in the
    // order of these calls.
    kills->Reward(false);
    heads->Reward(true);
    ASSERT_EQ(manager->DynamicRewards.size(), 2u);
    // 7 kills at the module's default of 5 each make 35; 2 headshots at the 10 set above make 20.
    EXPECT_EQ(manager->DynamicRewards[0].Count, 35);
    EXPECT_EQ(manager->DynamicRewards[0].Purpose, "7 击杀");
    EXPECT_EQ(manager->DynamicRewards[0].Item->Name, "Money");
    EXPECT_EQ(manager->DynamicRewards[1].Count, 20);
    EXPECT_EQ(manager->DynamicRewards[1].Purpose, "2 爆头");
}

TEST_F(RewardModulesTest, NothingCountedAddsNothingAndDestroyedModuleStopsCounting) {
    auto* heads = MakeModule<DynamicRewardModule_Headshots>("Test/Events/Headshot");
    heads->Reward(true);
    heads->Reward(false);
    EXPECT_TRUE(manager->DynamicRewards.empty());

    auto* channel = Resources::Load<EventSO>("Test/Events/Headshot");
    EXPECT_EQ(channel->Actions.ListenerCount(), 1);
    // Destroy takes effect later, so a frame has to run before the listener can be expected gone.
    Destroy(heads->gameObject());
    Engine::RunFrames(1);
    EXPECT_EQ(channel->Actions.ListenerCount(), 0);
    channel->Call();  // nobody left to count it
}
