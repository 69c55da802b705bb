#pragma once
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Init({});
        PreferenceStore::OpenInMemory();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override { Engine::Shutdown(); }
};
