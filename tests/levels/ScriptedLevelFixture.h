#pragma once
// A scripted level loaded headless with its first wave out of the way, and the checks that a scene has
// handed the player back: controls on screen, the combat rig working, the camera on the player.
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <string>

#include "actors/cameras/CameraTarget.h"
#include "actors/cameras/GameCamera.h"
#include "actors/cameras/MainCamera.h"
#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "frame/ui/DialogPopup.h"
#include "levels/GameCanvas.h"
#include "levels/LevelManager.h"
#include "frame/ui/UIScreenView.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

class ScriptedLevelTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Resources::UnloadAll();
    }

    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Engine::RunFrames(2);
        canvas = FindObjectOfType<GameCanvas>();
        ASSERT_NE(canvas, nullptr);
        for (Humanoid* h : FindObjectsOfType<Humanoid>(true))
            if (h->ID == "Player") player = h;
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(Engine::RunUntil([&] { return ControlsShown(); }, 600));
    }

    // Kills every soldier out now (the first wave), so the tests can call scenes without a fight.
    void ClearActiveSoldiers() {
        for (SimpleBot* bot : FindObjectsOfType<SimpleBot>())
            if (bot->IsAlive() && bot->PlayOnStart) bot->ForceKill();
    }

    // The offer popup a scene opens, once it shows (within ten seconds); nullptr when none does.
    DialogPopup* OpenOffer() {
        DialogPopup* found = nullptr;
        Engine::RunUntil([&] {
            found = FindObjectOfType<DialogPopup>();
            return found && found->PopupView && found->PopupView->gameObject()->activeInHierarchy();
        }, 600);
        return found;
    }

    bool ControlsShown() const {
        return canvas && canvas->PlayerControlls && canvas->PlayerControlls->gameObject()->activeInHierarchy() &&
               (canvas->PlayerControlls->VisibleState() == Vorn::UISystem::VisibleStateType::Showing ||
                canvas->PlayerControlls->VisibleState() == Vorn::UISystem::VisibleStateType::Showed);
    }

    void ExpectHandedBack(const char* where) {
        SCOPED_TRACE(where);
        Engine::RunFrames(30);
        EXPECT_TRUE(ControlsShown()) << "controls not back";
        ASSERT_TRUE(player->CombatController);
        EXPECT_TRUE(player->CombatController->enabled()) << "combat rig not back";
        EXPECT_FALSE(player->CombatController->LockAim);
        auto* gameCamera = FindObjectOfType<GameCamera>();
        ASSERT_NE(gameCamera, nullptr);
        if (gameCamera->StepShaker) {
            EXPECT_TRUE(gameCamera->StepShaker->activeSelf()) << "step shaker still off";
        }
        CameraTarget* target = gameCamera->PlayerCameraTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(MainCamera::GetLastTarget(), target->transform()) << "camera not back on the player";
    }

    GameCanvas* canvas = nullptr;
    Humanoid* player = nullptr;
};
