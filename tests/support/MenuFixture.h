#pragma once
// The main menu on a fresh engine at the game's screen size; the loaded assets are dropped after each test
// (a test may change the data they hold).
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "support/EngineFixture.h"

class MenuSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::UnloadAll();
    }
    static void LoadMenu() {
        SceneManager::LoadScene("MainMenu");
        Engine::RunFrames(30);
    }
    static SceneObject* Named(const std::string& name) {
        for (SceneObject* o : AllSceneObjects())
            if (o->name == name) return o;
        return nullptr;
    }
};
