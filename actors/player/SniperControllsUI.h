#pragma once
// The brain of the sniper mode: the player looks through the sniper camera, raises the scope, fires single
// shots at the crosshair's point and is pointed to the nearest enemy.
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

class GameCanvas;
class Humanoid;
class PlayerShootTargets;
class RectTransform;
class SniperCamera;
class SniperScopeUI;
namespace Vorn::UISystem {
class UIScreenView;
}

class SniperControllsUI : public SceneComponent {
public:
    Ref<RectTransform> CrosshairView;
    Ref<SniperScopeUI> SniperScope;
    Ref<SniperCamera> SniperCameraController;
    Ref<Vorn::UISystem::UIScreenView> UnactiveScreen;
    Ref<Vorn::UISystem::UIScreenView> ActiveScreen;
    float CrosshairSensitivity = 6;
    bool IsActiveScope = false;
    int IgnoredLayer = 0;
    Ref<GameCanvas> _gameCanvas;

    void Awake() override;
    void Update() override;
    void SetScopeState(bool active);
    void DownSingleShot();
    void DownReloadButton();
    void UpdateCrosshairZone(Vector2 pointerDelta);
    Humanoid* Player() const;
    // The aim point of the last scoped frame.
    Vector3 AimPoint() const { return _aimPoint; }

private:
    Routine IeShingleShot();
    Ref<PlayerShootTargets> _shootTargets;
    Vector3 _aimPoint;
};
