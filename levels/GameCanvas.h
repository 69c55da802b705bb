#pragma once
// The in-level canvas: shows the touch controls at the level start and the win or fail screen a little
// after the level ends.
#include "frame/ui/UIScreenView.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Humanoid;

class GameCanvas : public SceneComponent {
public:
    Ref<Humanoid> Player;
    // Its object carries the PlayerControllsUI that cut points and tutorials reach through the canvas.
    Ref<Vorn::UISystem::UIScreenView> PlayerControlls;
    Ref<Vorn::UISystem::UIScreenView> FailScreen;
    Ref<Vorn::UISystem::UIScreenView> WinScreen;
    float EndScreenShowDelay = 2;

    void OnStartGame();
    // Bound to the win and fail channels. Only the first end screen of a level is shown: a second raise
    // (a death reported twice) would run the screen again and pay its rewards again.
    void OnWin();
    void OnFail();
    void ReturnToMenu();
    void Kill();

    bool EndScreenRequested() const { return _endScreenRequested; }

private:
    void RequestEndScreen(const Ref<Vorn::UISystem::UIScreenView>& screen);
    Routine ShowEndScreenIE(Ref<Vorn::UISystem::UIScreenView> screen);

    bool _endScreenRequested = false;
};
