#include <gtest/gtest.h>

#include "platform/core/Log.h"

TEST(Log, CaptureSeesLinesByLevel) {
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    Log::Info("hello");
    Log::Errorf("Slot {0} not exist", 9);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Slot 9 not exist"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "hello"));
    EXPECT_EQ(capture.Count(LogLevel::Info), 1);
    Log::SetConsoleEnabled(true);
}
