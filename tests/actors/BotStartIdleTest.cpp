// The enemy idle start on the real rig and animator: every named idle is a state the soldier holds.
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/enemies/BotStartIdle.h"
#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "platform/animation/Animation.h"
#include "platform/navigation/Navigation.h"
#include "platform/core/Scene.h"

namespace {
class BotStartIdleTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        // The box is given as centre and size: a 1 m thick slab centred at y = -0.5 has its top at
        // y = 0, where the soldiers are placed.
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {40, 1, 40}}});
    }
    static Animator* AnimatorOf(SimpleBot* bot) { return bot->Controlled->Animation->GetAnimator.Get(); }
};
}  // namespace

TEST_F(BotStartIdleTest, EachNamedIdleIsHeldUntilTheSoldierWakes) {
    using N = BotStartIdle::StartIdleNames;
    std::vector<SimpleBot*> bots;
    std::vector<BotStartIdle*> idles;
    std::vector<std::string> names;
    {
        // The components wake when the batch closes, so each IdleName is already set by then. The
        // batch must therefore end before the first frame runs.
        CreationBatch batch;
        float x = 0;
        for (N n : {N::IdleSit_1, N::IdleStay_1, N::IdleStay_Talk, N::IdleStay_Listen}) {
            SceneObject* e = Instantiate("EnemySoldier");
            ASSERT_NE(e, nullptr);
            // x grows before it is used, so the four soldiers stand at 3, 6, 9 and 12 and do not
            // crowd each other.
            e->transform()->SetPosition({x += 3, 0, 0});
            auto* idle = e->AddComponent<BotStartIdle>();
            idle->IdleName = BotStartIdle::ToString(n);
            bots.push_back(e->GetComponent<SimpleBot>());
            idles.push_back(idle);
            names.push_back(idle->IdleName);
        }
    }
    // Capture starts after the batch has closed, so the zero count of warnings and errors below
    // covers the 60 frames and not the building.
    LogCapture log;
    Engine::RunFrames(60);
    EXPECT_FALSE(log.Contains("unknown state")) << "an idle the animator does not carry";
    for (size_t i = 0; i < bots.size(); ++i) {
        EXPECT_TRUE(idles[i]->IsIdle()) << names[i];
        EXPECT_TRUE(AnimatorOf(bots[i])->GetCurrentAnimatorStateInfo(0).IsName(names[i])) << names[i];
        EXPECT_FALSE(bots[i]->IsPlaying()) << names[i];
    }
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);

    // Only the first soldier is woken. The second stays as the control: its idle must still hold
    // after the same 30 frames.
    idles[0]->ToNormalState();
    Engine::RunFrames(30);
    EXPECT_TRUE(bots[0]->IsPlaying());
    EXPECT_TRUE(AnimatorOf(bots[0])->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(AnimatorOf(bots[1])->GetCurrentAnimatorStateInfo(0).IsName(names[1]));
}
