/*
 * Checks that catalogue initialisation reports back once, on a later frame, and that unknown keys
 * are logged.
 */
#include "support/EngineFixture.h"
#include "platform/core/Content.h"

class Content : public EngineTest {};

TEST_F(Content, InitialisationCompletesOnALaterFrameNeverInsideTheCall) {
    int calls = 0;
    ContentCatalogue::InitializeAsync([&](bool ok) {
        EXPECT_TRUE(ok);
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ContentCatalogue::IsInitialized());
    Engine::Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ContentCatalogue::IsInitialized());
    // A second step shows that the callback is not raised again.
    Engine::Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(Content, UnknownKeysAreLogged) {
    LogCapture capture;
    EXPECT_EQ(ContentCatalogue::InstantiateAsync("Popups/Nothing"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Popups/Nothing"));
    // Unlike InstantiateAsync, an unknown scene yields an operation, already done, not null.
    auto op = ContentCatalogue::LoadSceneAsync("NoScene");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "NoScene"));
}
