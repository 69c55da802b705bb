// The base's controllers carry what the population, dialog, research and dog code reads.
#include "platform/animation/AnimatorValidator.h"
#include "support/EngineFixture.h"

// Checks the animator controllers of the base by loading them by name from the shipped assets. One
// test compares the parameters, states and events of three controllers with a hand-written
// contract. The other drives a live animator through the scientist's controller and checks which
// state each index leads to. Both lists of inhabitant states must stay in step with each other.
class BaseAnimatorsTest : public EngineTest {};

TEST_F(BaseAnimatorsTest, InhabitantsAndTheDogMeetTheirContracts) {
    using T = AnimatorControllerParameterType;
    AnimatorContract inhabitant;
    inhabitant.parameters = {{"StateIndex", T::Int}, {"NextState", T::Trigger}, {"TalkIndex", T::Float}};
    for (const char* s : {"Idle", "Walk", "Talk", "ResearchWeapon", "MonitorInteractive", "StayBlueprint", "Sit", "Guitar"})
        inhabitant.states.push_back({s, 0});
    inhabitant.events = {"Take", "Down", "End"};
    AnimatorContract dog;
    dog.parameters = {{"IsMoving", T::Bool}};
    for (const char* s : {"Idle", "Walk", "SnifSnif"}) dog.states.push_back({s, 0});
    // Soldier and scientist share one contract, so a state added for one is demanded of both. An
    // empty list from the check means nothing is amiss.
    const std::pair<const char*, const AnimatorContract*> controllers[] = {
        {"BaseSoldier", &inhabitant}, {"BaseScientist", &inhabitant}, {"BaseDog", &dog}};
    for (auto [name, contract] : controllers) {
        auto controller = AnimatorController::Load(name);
        ASSERT_NE(controller, nullptr) << name;
        EXPECT_EQ(AnimatorValidator::Check(*controller, *contract), std::vector<std::string>{}) << name;
    }
}

TEST_F(BaseAnimatorsTest, EachStateIndexPlaysItsState) {
    const char* names[] = {"Idle", "Walk", "Talk", "ResearchWeapon", "MonitorInteractive", "StayBlueprint", "Sit", "Guitar"};
    SceneObject* o = SceneObject::Create("Unit");
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("BaseScientist"));
    // Counting down from 7 means index 0 is reached from Walk, so Idle has to be entered by a real
    // transition and can't pass merely as a starting state.
    for (int i = 7; i >= 0; --i) {
        animator->SetInteger("StateIndex", i);
        animator->SetTrigger("NextState");
        animator->Update(0.05f);  // the transition starts
        animator->Update(0.5f);   // and ends
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(names[i])) << names[i];
    }
}
