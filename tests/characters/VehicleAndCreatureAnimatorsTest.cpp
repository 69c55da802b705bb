// The controllers the enemies and vehicles rely on meet what their code reads.
#include "support/EngineFixture.h"
#include "platform/animation/AnimatorValidator.h"

class VehicleAndCreatureAnimatorsTest : public EngineTest {};

// Check returns a list of complaints, so comparing it with an empty vector prints whatever the
// controller lacks when the test fails.
TEST_F(VehicleAndCreatureAnimatorsTest, TheCobraControllerCarriesItsParametersAndStates) {
    using T = AnimatorControllerParameterType;
    AnimatorContract contract;
    contract.parameters = {{"IsMoving", T::Bool}, {"MoveSpeed", T::Float}, {"Attack", T::Trigger},
                           {"Terrifield", T::Trigger}, {"Die", T::Trigger}};
    for (const char* st : {"Idle", "Crawl", "Terrifield", "Attack", "Die"}) contract.states.push_back({st, 0});
    auto controller = AnimatorController::Load("Cobra");
    // The next line dereferences the controller, so a failed load has to end the test here.
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(AnimatorValidator::Check(*controller, contract), std::vector<std::string>{});
}

TEST_F(VehicleAndCreatureAnimatorsTest, TheHumanoidHasTheCarRideStatesAndTheirEvents) {
    AnimatorContract contract;
    for (const char* st : {"Base Layer.Car_Sit", "Base Layer.Car_Out", "Idle"}) contract.states.push_back({st, 0});
    // The ride is checked for its animation events as well as its states, so a clip that lost one
    // of these two events fails here.
    contract.events = {"OpenDoor", "OutEnd"};
    auto controller = AnimatorController::Load("Humanoid");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(AnimatorValidator::Check(*controller, contract), std::vector<std::string>{});
}
