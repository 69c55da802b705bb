#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

// Fresh engine per test: fixed 1/60 s frames, in-memory preferences, quiet console.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        PreferenceStore::OpenInMemory();
        Engine::Init({});
    }
    void TearDown() override {
        Engine::Shutdown();
        Log::SetConsoleEnabled(true);
    }
};
