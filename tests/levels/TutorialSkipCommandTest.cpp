// The developer console's skip of the active tutorial step: the step is hidden and the handler freed, so
// the next step (and any offer) may show; the skipped step is not remembered as done.
#include "frame/console/ConsoleCommands.h"
#include "frame/console/DebugConsole.h"
#include "frame/console/DevelopmentBuild.h"
#include "levels/tutorials/TutorialObject.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "platform/store/Preferences.h"
#include "support/EngineFixture.h"

TEST_F(EngineTest, ConsoleSkipsTheActiveTutorialStep) {
    if (!DevelopmentBuild::IsOn) GTEST_SKIP() << "the console is part of development builds only";
    ConsoleCommands::RegisterAll();
    auto* step = SceneObject::Create("Step")->AddComponent<TutorialObject>();
    step->ID = "Skipped";
    auto* next = SceneObject::Create("Next")->AddComponent<TutorialObject>();
    next->ID = "Next";
    EXPECT_TRUE(DebugConsole::Execute("tutorials.skipactive")) << "nothing active: nothing to do";
    ASSERT_TRUE(step->TryActivate());
    EXPECT_FALSE(next->TryActivate());

    EXPECT_TRUE(DebugConsole::Execute("tutorials.skipactive"));
    EXPECT_FALSE(step->gameObject()->activeSelf());
    EXPECT_FALSE(TutorialsHandler::IsActive());
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Skipped"), 0);
    EXPECT_TRUE(next->TryActivate());
    next->Complete();
}
