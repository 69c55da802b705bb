#pragma once
// The player's in-mission touch HUD and the only brain of the player's character during play: turns the
// fire control and the crosshair into the character's LookOut/Shooting flags and its aim point, moves the
// crosshair (drag, slow drag, auto-aim, recoil pump), picks the shoot target, swaps the crosshair view per
// weapon, and drives the reload, aid-kit and cancel-throw controls.
#include "actors/hud/CrosshairView.h"
#include "frame/ui/UIScreenView.h"
#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class Camera;
class ForPlayerShootTarget;
class GameCanvas;
class Humanoid;
class PlayerInventorySlotGrenadeView;
class PlayerShootTargets;
class Weapon;

class PlayerControllsUI : public SceneComponent {
public:
    static constexpr const char* AidKitKey = "UsageItem_AIDKit";

    Ref<CrosshairView> Crosshair;
    Ref<CrosshairView> DefaultCrosshair;
    Ref<RectTransform> CrosshairZone;
    Ref<RectTransform> CrosshairRoot;
    float CrosshairSlowSensitivity = 0.5f;
    float CrosshairSlowDragThreshold = 1;  // inches
    Ref<RectTransform> AutoSelectTargetArea;
    bool AutoSelectUseNearFilter = false;
    float TargetSelectorDiameter = 10;
    float SelectNearThresholdDistance = 0.5f;
    // Layers the crosshair ray passes through; the rig's own colliders sit on the ignore-ray layer.
    int IgnoredLayer = 1 << LayerMask::IgnoreRaycastLayer;
    Ref<Button> ReloadButton;
    Ref<PlayerInventorySlotGrenadeView> AIDKitButton;
    Ref<RectTransform> CancelThrowArea;
    Ref<Vorn::UISystem::UIScreenView> ControllsScreen;
    Ref<Vorn::UISystem::UIScreenView> RevivalScreen;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Activate();
    void Deactivate();
    void ResetCrosshairToCenter();

    // Bound to the controls' pointer events.
    void DownShootButton() { _shootingInput = true; }
    // The releasing finger's position decides a cancel over the cancel-throw area.
    void UpShootButton(const PointerEventData& e) { Release(e.position); }
    void UpShootButton();
    void UpdateCrosshairZoneDown(const PointerEventData& e);
    void UpdateCrosshairZone(const PointerEventData& e) { UpdateCrosshairZone(e, 1); }
    void UpdateCrosshairZone(const PointerEventData& e, float sensitivity);
    void UpdateSlowCrosshairZone(const PointerEventData& e);
    void DownReloadButton();
    void OnAIDKitUse();
    void ShowRevivalScreen();
    void OnRevivalEnd(bool revived) {
        if (revived) Activate();
    }

    Vector3 CalculateCrosshairWorldTarget(Vector2 screenPoint) const;
    Vector3 CalculateCrosshairWorldTarget(const Ray& ray) const;
    void CalculateCrosshairWorldTarget();
    bool IsDamagableAtCrosshair() const { return true; }

    GameCanvas* GetGameCanvas() const { return _gameCanvas.Get(); }
    Humanoid* Player() const;
    ForPlayerShootTarget* SelectedTarget() const { return _selectedTarget.Get(); }
    bool TargetSelectedFromUser() const { return _targetSelectedFromUser; }
    Vector3 CrosshairTargetWorldPosition() const { return _crosshairTargetWorldPosition; }
    Vector2 CrosshairScreenPoint() const { return _crosshairScreenPointPosition; }
    bool IsDragging() const { return _crosshairIsDragging; }
    bool ShootingInput() const { return _shootingInput; }
    float PumpValue() const { return _crosshairPumpValue; }

private:
    Camera* MainCamera() const;
    Vector3 PlayerPosition() const;
    float ScalerScale() const;
    Vector2 ClampToZone(Vector2 p) const;
    static bool Contains(const RectTransform* rect, Vector2 screenPoint);
    void Release(Vector2 pointer);
    void WriteLookAtPoint();
    void SelectTargetAtCrosshair();
    void AutoAim();
    void ChooseNearTarget();
    void Select(ForPlayerShootTarget* target);
    void MoveCrosshairToTarget(ForPlayerShootTarget* target);
    void OnShoot();
    void OnWeaponSelected();
    void OnEquipmentChanged();
    void RefreshAidKit();
    void UnsubscribeWeapon();

    Ref<ForPlayerShootTarget> _selectedTarget;
    bool _targetSelectedFromUser = false;
    Vector3 _crosshairTargetWorldPosition;
    Vector2 _crosshairScreenPointPosition;
    Vector2 _crosshairStartDragPosition;
    bool _crosshairIsDragging = false;
    bool _shootingInput = false;
    float _crosshairPumpValue = 0;
    float _crosshairPumpHeight = 0, _crosshairPumpHeightMax = 0;
    Ref<Weapon> _selectedWeapon;
    bool _selectedWeaponReloadable = false;
    Ref<Camera> mainCamera;
    Ref<PlayerShootTargets> _shootTargets;
    Ref<GameCanvas> _gameCanvas;
    Ref<CanvasScaler> _parentCanvasScaler;

    Ref<SceneComponent> _equip, _inventory;
    ListenerToken _changedToken = 0, _partialEquipToken = 0, _partialWeaponToken = 0, _inventoryToken = 0;
    ListenerToken _shootToken = 0, _reloadToken = 0;
};
