/*
 * Checks a controller that polls a list of objectives and reports when they are all met.
 * Objectives change their own state, and the controller notices on its next poll, so the tests run
 * frames between a change and its check. Events are logged in order, which shows both what was
 * raised and that nothing was raised twice. A controller is itself a condition, so it can be
 * listed in another one.
 */
#include <string>
#include <vector>

#include "LevelsFixture.h"
#include "levels/ConditionsController.h"
#include "levels/SimpleCondition.h"
#include "platform/core/Scene.h"

namespace {
class ConditionsTest : public LevelsFixture {
protected:
    // A controller over n simple objectives, each on its own object; its events are logged.
    ConditionsController* Make(int n, bool checkUncomplete = false) {
        // Holds back the creation hooks until the batch goes out of scope, so the controller comes
        // up with its whole list and its listeners in place. Without it, the init event could pass
        // before anyone listens.
        CreationBatch batch;
        controllerObject = SceneObject::Create("Objectives");
        auto* c = controllerObject->AddComponent<ConditionsController>();
        c->CheckUncomplete = checkUncomplete;
        for (int i = 0; i < n; ++i) {
            auto* o = SceneObject::Create("Objective" + std::to_string(i));
            objectives.push_back(o->AddComponent<SimpleCondition>());
            c->Conditions.push_back(o);
        }
        c->InitEvent.AddListener([this] { events.push_back("init"); });
        c->OnComplete.AddListener([this] { events.push_back("complete"); });
        c->UnCompleteEvent.AddListener([this] { events.push_back("uncomplete"); });
        return c;
    }
    SceneObject* controllerObject = nullptr;
    std::vector<SimpleCondition*> objectives;
    std::vector<std::string> events;
};
}  // namespace

TEST_F(ConditionsTest, FirstPollReportsUnmetThenMeanThenCompletesOnce) {
    auto* c = Make(4);
    objectives[0]->Complete();
    objectives[1]->Complete();
    // Two of four are already met, yet the first poll only reports the unmet state and leaves the
    // progress at 0. The second poll sets the mean, 2 / 4 = 0.5.
    Engine::RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "uncomplete"}));
    EXPECT_EQ(c->GetProgress(), 0.0f);
    EXPECT_FALSE(c->IsComplete());

    Engine::RunFrames(1);
    EXPECT_FLOAT_EQ(c->GetProgress(), 0.5f);

    objectives[2]->Complete();
    objectives[3]->Complete();
    Engine::RunFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "uncomplete", "complete"}));
    EXPECT_EQ(c->GetProgress(), 1.0f);
    EXPECT_TRUE(c->IsComplete());
}

TEST_F(ConditionsTest, EmptyListOrAllMetCompletesOnFirstPoll) {
    for (int n : {0, 2}) {
        // Make appends to this list, so objectives from the previous pass have to be dropped
        // first.
        objectives.clear();
        events.clear();
        auto* c = Make(n);
        for (auto* o : objectives) o->Complete();
        Engine::RunFrames(2);
        EXPECT_EQ(events, (std::vector<std::string>{"init", "complete"})) << n;
        EXPECT_EQ(c->GetProgress(), 1.0f) << n;
    }
}

TEST_F(ConditionsTest, RelapseIsReportedOnlyWithCheckUncomplete) {
    for (bool check : {false, true}) {
        objectives.clear();
        events.clear();
        auto* c = Make(1, check);
        objectives[0]->Complete();
        Engine::RunFrames(1);
        // The objective is lost after completion. Without the check nothing is reported, either
        // now or when it is met again; with it, the loss and the second completion each raise an
        // event.
        objectives[0]->SetIsComplete(false);
        Engine::RunFrames(1);
        objectives[0]->SetIsComplete(true);
        Engine::RunFrames(1);
        if (check)
            EXPECT_EQ(events, (std::vector<std::string>{"init", "complete", "uncomplete", "complete"}));
        else
            EXPECT_EQ(events, (std::vector<std::string>{"init", "complete"}));
        EXPECT_TRUE(c->IsComplete());
    }
}

TEST_F(ConditionsTest, ControllerSkipsItselfAndNests) {
    ConditionsController* outer = nullptr;
    ConditionsController* inner = nullptr;
    SimpleCondition* own = nullptr;
    SimpleCondition* leaf = nullptr;
    int completes = 0;
    {
        CreationBatch batch;
        auto* outerObject = SceneObject::Create("Outer");
        outer = outerObject->AddComponent<ConditionsController>();
        own = outerObject->AddComponent<SimpleCondition>();
        auto* innerObject = SceneObject::Create("Inner");
        inner = innerObject->AddComponent<ConditionsController>();
        leaf = SceneObject::Create("Leaf")->AddComponent<SimpleCondition>();
        inner->Conditions = {leaf->gameObject()};
        // The outer controller lists its own object: only the SimpleCondition beside it counts.
        outer->Conditions = {outerObject, innerObject};
        outer->OnComplete.AddListener([&] { ++completes; });
    }

    Engine::RunFrames(1);
    EXPECT_EQ(outer->ConditionCount(), 2);
    own->Complete();
    // The outer controller counts two conditions, its neighbour and the inner controller. One is
    // met, so it must wait. Completing the leaf then completes the inner controller, and through
    // it the outer one.
    Engine::RunFrames(2);
    EXPECT_EQ(completes, 0);
    leaf->Complete();
    Engine::RunFrames(2);
    EXPECT_TRUE(inner->IsComplete());
    EXPECT_EQ(completes, 1);
}

TEST_F(ConditionsTest, DestroyedObjectiveCountsAsMet) {
    auto* c = Make(2);
    objectives[0]->Complete();
    Engine::RunFrames(1);
    // The objective goes away unmet. It must not block the controller for good, so completion
    // follows with the other one met.
    Destroy(objectives[1]->gameObject());
    Engine::RunFrames(2);
    EXPECT_TRUE(c->IsComplete());
    EXPECT_EQ(events, (std::vector<std::string>{"init", "uncomplete", "complete"}));
}

TEST_F(ConditionsTest, SimpleConditionRaisesOnce) {
    auto* s = SceneObject::Create("S")->AddComponent<SimpleCondition>();
    int raised = 0;
    s->CompliteEvent.AddListener([&] { ++raised; });
    s->Complete();
    s->Complete();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(s->GetProgress(), 1.0f);
    EXPECT_EQ(s->GetConditionObject(), s->gameObject());
}
