/*
 * Checks that GameCanvas::Kill takes the player's health to zero and announces the death once, and
 * that it only logs when it finds no player or no health. Objects are wired inside a CreationBatch
 * scope before Kill is called.
 */
#include "LevelsFixture.h"
#include "actors/player/PlayerHealth.h"
#include "characters/Humanoid.h"
#include "levels/GameCanvas.h"
#include "platform/core/Scene.h"

namespace {
class GameCanvasKillTest : public LevelsFixture {};
}  // namespace

TEST_F(GameCanvasKillTest, KillsThePlayersHealthOnce) {
    Humanoid* player = nullptr;
    PlayerHealth* health = nullptr;
    GameCanvas* canvas = nullptr;
    {
        CreationBatch batch;
        auto* playerObject = SceneObject::Create("Player");
        player = playerObject->AddComponent<Humanoid>();
        health = playerObject->AddComponent<PlayerHealth>();
        health->Controlled = player;
        // The canvas is given only the Humanoid, so the health must be reachable from it; the line
        // above sets the link the other way.
        player->_iHealth = health;
        canvas = SceneObject::Create("GameCanvas")->AddComponent<GameCanvas>();
        canvas->Player = player;
    }
    Engine::RunFrames(1);
    int deaths = 0;
    health->DeadEvent.AddListener([&](DamageData) { ++deaths; });

    canvas->Kill();
    EXPECT_FALSE(health->IsAlive());
    EXPECT_FLOAT_EQ(health->Health(), 0);
    canvas->Kill();  // a second press must not announce a second death
    EXPECT_EQ(deaths, 1);
}

TEST_F(GameCanvasKillTest, WithoutAPlayerHealthOnlyWarns) {
    GameCanvas* canvas = nullptr;
    Humanoid* player = nullptr;
    {
        CreationBatch batch;
        canvas = SceneObject::Create("GameCanvas")->AddComponent<GameCanvas>();
        player = SceneObject::Create("Player")->AddComponent<Humanoid>();
    }
    LogCapture capture;
    canvas->Kill();  // no player at all
    canvas->Player = player;
    canvas->Kill();  // a player without health
    // One entry per call: the first for the missing player, the second for the missing health.
    EXPECT_EQ(capture.Count("GameCanvas::Kill"), 2);
}
