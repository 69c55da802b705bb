#pragma once
// The in-level canvas of every level: the touch HUD (fire control, crosshair zone, crosshair and hit marker,
// reload and aid-kit buttons, weapon slot bar, health and armor bars, damage vignette and screen flashes) and
// the win, fail and level-up screens under one screen stack. Placed inside the level's creation batch, after
// the player.
#include "platform/core/Object.h"

class GameCanvas;
class Humanoid;
class PlayerControllsUI;
class WinScreen;
class FailScreen;
class LevelUpScreen;

namespace Vorn::UISystem {
class UIScreenView;
}

struct LevelCanvasParts {
    SceneObject* root = nullptr;
    GameCanvas* canvas = nullptr;
    PlayerControllsUI* controls = nullptr;
    WinScreen* win = nullptr;
    FailScreen* fail = nullptr;
    LevelUpScreen* levelUp = nullptr;
};

// Names of the controls a finger (or the autoplay) looks for under the canvas.
namespace LevelCanvasNames {
inline constexpr const char* Canvas = "GameCanvas";
inline constexpr const char* Controls = "PlayerControlls";
inline constexpr const char* Fire = "Fire";
inline constexpr const char* CrosshairZone = "CrosshairZone";
inline constexpr const char* Reload = "Reload";
inline constexpr const char* AidKit = "AIDKit";
inline constexpr const char* SlotBar = "SlotBar";
inline constexpr const char* HealthBar = "HealthBar";
inline constexpr const char* WinView = "WinScreen";
inline constexpr const char* Claim = "ClaimButton";
inline constexpr const char* ClaimX2 = "ClaimX2Button";
inline constexpr const char* FailView = "FailScreen";
inline constexpr const char* PlayAgain = "PlayAgainButton";
inline constexpr const char* Menu = "MenuButton";
inline constexpr const char* LevelUpView = "LevelUpScreen";
inline constexpr const char* Ok = "OkButton";
}  // namespace LevelCanvasNames

LevelCanvasParts PlaceLevelCanvas(Humanoid* player);
