#pragma once
#include "platform/core/Assets.h"
#include "support/EngineFixture.h"

// Levels load shared assets; each test starts from a clean cache.
class LevelsFixture : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Resources::UnloadAll();
    }
};
