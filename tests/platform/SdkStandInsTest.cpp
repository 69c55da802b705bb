// The outside SDK stand-ins: what they record, and when and where their answers arrive.
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <atomic>
#include <thread>

#include "platform/core/Scene.h"
#include "platform/sdk/GameEventsSdk.h"
#include "platform/sdk/MakerAnalyticsPlugin.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"

TEST_F(EngineTest, SocialSdkAnswersFromThePumpAsScripted) {
    int answers = 0;
    // The callback carries no result: success and failure both raise the count, and IsInitialized
    // tells them apart.
    SocialSdk::Init([&] { ++answers; });
    EXPECT_EQ(answers, 0);  // never inside the call
    Engine::Step();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(SocialSdk::IsInitialized());

    // Reset lets the next Init start over, but the local count runs on: 1 after the success, 2
    // after the failure, and still 2 when no answer comes.
    SocialSdk::Reset();
    SocialSdk::SetInitOutcome(SocialSdk::InitOutcome::Fail);
    SocialSdk::Init([&] { ++answers; });
    Engine::Step();
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(SocialSdk::IsInitialized());

    SocialSdk::Reset();
    SocialSdk::SetInitOutcome(SocialSdk::InitOutcome::Never);
    SocialSdk::Init([&] { ++answers; });
    // One step was enough for the answers above, so 30 silent frames show that this one is not
    // merely late.
    Engine::RunFrames(30);
    EXPECT_EQ(answers, 2);
    // A single entry, although Init was called three times: Reset clears the trace as well.
    EXPECT_EQ(SocialSdk::Trace(), (std::vector<std::string>{"Init"}));
}

TEST_F(EngineTest, SocialSdkWorkerThreadModeAnswersOffTheMainThread) {
    SocialSdk::SetCallbackOnWorkerThread(true);
    const auto main = std::this_thread::get_id();
    // Written by the worker and read by the test's thread, hence atomic.
    std::atomic<bool> offMain{false}, answered{false};
    SocialSdk::Init([&] {
        offMain = std::this_thread::get_id() != main;
        answered = true;
    });
    Engine::Step();
    // The join has to come before the checks, which could otherwise run ahead of the callback. It
    // also ends the worker's use of the locals captured by reference before they go out of scope.
    SocialSdk::Reset();  // joins the worker
    EXPECT_TRUE(answered);
    EXPECT_TRUE(offMain);
}

TEST_F(EngineTest, AnalyticsSdkObjectsComeFromTheirTemplatesWhichATestCanWithhold) {
    ASSERT_NE(TemplateRegistry::Find(ProductAnalyticsSdk::TemplateName), nullptr);
    // Instantiating the template is what makes Instance() non-null; destroying the object further
    // down makes it null again.
    SceneObject* o = Instantiate(ProductAnalyticsSdk::TemplateName);
    ASSERT_NE(ProductAnalyticsSdk::Instance(), nullptr);
    ProductAnalyticsSdk::Instance()->Initialize("secret");
    ProductAnalyticsSdk::Instance()->ReportEvent("a", {{"k", 1}});
    EXPECT_TRUE(ProductAnalyticsSdk::Sent().empty());  // buffered until asked to send
    ProductAnalyticsSdk::Instance()->SendEventsBuffer();
    ASSERT_EQ(ProductAnalyticsSdk::Sent().size(), 1u);
    EXPECT_EQ(ProductAnalyticsSdk::Sent()[0].parameters.dump(), R"({"k":1})");
    // The trace notes that a key was given, not its text.
    EXPECT_EQ(ProductAnalyticsSdk::Trace().at(0), "Initialize key=set");
    // Arms the next report to throw, so calling code can be tested against an SDK that fails.
    ProductAnalyticsSdk::ThrowOnNextReport();
    EXPECT_THROW(ProductAnalyticsSdk::Instance()->ReportEvent("b"), std::runtime_error);
    DestroyImmediate(o);
    EXPECT_EQ(ProductAnalyticsSdk::Instance(), nullptr);

    GameEventsSdk::SetTemplateShipped(false);
    EXPECT_EQ(TemplateRegistry::Find(GameEventsSdk::TemplateName), nullptr);
    // False, because withholding the template has already taken it out of the registry and nothing
    // is left to remove.
    EXPECT_FALSE(TemplateRegistry::Unregister(GameEventsSdk::TemplateName));
    GameEventsSdk::SetTemplateShipped(true);
    EXPECT_NE(TemplateRegistry::Find(GameEventsSdk::TemplateName), nullptr);
    // A withheld template comes back with the next engine run.
    ProductAnalyticsSdk::SetTemplateShipped(false);
    Engine::Shutdown();
    Engine::Init({});
    EXPECT_NE(TemplateRegistry::Find(ProductAnalyticsSdk::TemplateName), nullptr);
}

TEST_F(EngineTest, MakerPluginRecordsCallsWithTheInstanceNameFirst) {
    // An empty optional stands for a call without an instance name. The name is recorded apart
    // from the arguments, so args holds just "EU1".
    MakerAnalyticsPlugin::Invoke(std::nullopt, "setServer", {"EU1"});
    MakerAnalyticsPlugin::Invoke(std::string("second"), "clearAbProperties");
    const auto calls = MakerAnalyticsPlugin::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].instance);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"EU1"}));
    EXPECT_EQ(calls[1].instance, std::optional<std::string>("second"));
    EXPECT_FALSE(MakerAnalyticsPlugin::IsAndroid());
}
