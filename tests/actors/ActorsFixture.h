#pragma once
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

// Fresh engine per test: fixed 1/60 s frames, in-memory preferences, quiet console.
class ActorsTest : public ::testing::Test {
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
