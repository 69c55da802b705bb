// The controllers carry every state the cut points cross-fade to and, in that state's own clip, every event
// they wait on (in time, where the scene stops listening).
#include "support/EngineFixture.h"

#include "levels/cutpoints/CutPointAnimations.h"
#include "platform/animation/AnimatorValidator.h"

class CutPointAnimationsTest : public EngineTest {};

TEST_F(CutPointAnimationsTest, EveryCutPointStateAndEventIsInItsController) {
    for (const CutPointAnimation& a : CutPointAnimations()) {
        SCOPED_TRACE(a.Controller + " " + a.State);
        auto controller = AnimatorController::Load(a.Controller);
        ASSERT_NE(controller, nullptr);
        AnimatorContract contract;
        contract.states.push_back({a.State, a.Layer});
        for (const std::string& e : a.Events) contract.events.push_back(e);
        EXPECT_EQ(AnimatorValidator::Check(*controller, contract), std::vector<std::string>{});

        // In this state's clip, not merely somewhere in the controller.
        int layer = a.Layer, state = -1;
        for (int l = (a.Layer < 0 ? 0 : a.Layer); l < static_cast<int>(controller->layers.size()) && state < 0; ++l) {
            state = controller->ResolveState(l, a.State);
            layer = l;
            if (a.Layer >= 0) break;
        }
        ASSERT_GE(state, 0);
        const AnimationClip* clip = controller->ClipOf(layer, state);
        ASSERT_NE(clip, nullptr);
        for (const std::string& e : a.Events) {
            EXPECT_TRUE(clip->HasEvent(e)) << e;
            if (a.EventsBefore > 0)
                for (const AnimationClipEvent& ce : clip->events) {
                    if (ce.functionName == e) {
                        EXPECT_LT(ce.time * clip->length, a.EventsBefore) << e;
                    }
                }
        }
    }
}
