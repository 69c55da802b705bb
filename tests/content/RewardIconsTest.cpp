// Every reward item the levels pay shows a picture in its reward cell (a missing one draws a white square).
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <filesystem>

#include "meta/rewards/RewardItemSO.h"
#include "platform/core/Os.h"
#include "platform/core/Assets.h"

TEST_F(EngineTest, EveryRewardItemHasAnIconThatLoads) {
    for (const char* path : {"Rewards/Money", "Rewards/Gold", "Rewards/UsageItem_AIDKit"}) {
        const RewardItemSO* item = Resources::Load<RewardItemSO>(path);
        ASSERT_NE(item, nullptr) << path;
        const Sprite* icon = item->Icon.Get();
        ASSERT_NE(icon, nullptr) << path;
        EXPECT_FALSE(icon->texture.empty()) << path;
        EXPECT_TRUE(std::filesystem::exists(Os::ContentDir() + "/" + icon->texture)) << path << ": " << icon->texture;
    }
}
