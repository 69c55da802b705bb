/*
 * Turns the level's events into screens: the start shows the touch controls, while a win and a
 * fail meet in RequestEndScreen, where one flag lets only the first through to a delayed routine.
 */
#include "levels/GameCanvas.h"

#include "actors/player/PlayerHealth.h"
#include "characters/Humanoid.h"
#include "levels/LevelManager.h"
#include "platform/core/Log.h"

using Vorn::UISystem::UIScreenView;

void GameCanvas::OnStartGame() {
    if (UIScreenView* controls = PlayerControlls.Get()) controls->Show();
}

void GameCanvas::OnWin() { RequestEndScreen(WinScreen); }

void GameCanvas::OnFail() { RequestEndScreen(FailScreen); }

void GameCanvas::RequestEndScreen(const Ref<UIScreenView>& screen) {
    if (_endScreenRequested) {
        Log::Warning("The level has already ended; end screen not shown again", gameObject());
        return;
    }
    // Set before the wait, so a fail raised during the delay after a win is turned away too.
    _endScreenRequested = true;
    StartRoutine(ShowEndScreenIE(screen));
}

// Takes the Ref by value: the routine outlives the call that started it, and the view is looked up
// only after the wait.
Routine GameCanvas::ShowEndScreenIE(Ref<UIScreenView> screen) {
    co_await Wait::Seconds(EndScreenShowDelay);
    if (UIScreenView* view = screen.Get()) view->Show();
    else Log::Error("GameCanvas has no end screen to show", gameObject());
}

void GameCanvas::ReturnToMenu() {
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->ReturnToMenu();
}

// A developer control: kills the player regardless of cover.
void GameCanvas::Kill() {
    Humanoid* player = Player.Get();
    auto* health = player ? dynamic_cast<PlayerHealth*>(player->Health()) : nullptr;
    if (!health) {
        Log::Warning("GameCanvas::Kill: the player has no PlayerHealth to kill", gameObject());
        return;
    }
    health->Kill();
}
