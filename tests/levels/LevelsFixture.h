#pragma once
#include <gtest/gtest.h>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

class LevelsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Init({});
        PreferenceStore::OpenInMemory();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Engine::Shutdown();
        Resources::UnloadAll();
    }
};
