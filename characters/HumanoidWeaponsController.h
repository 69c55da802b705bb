#pragma once
// Owns the weapon in the character's hand: attaches it to a hand point, picks its IK and finger poses and
// its animator layer, gates the trigger by cover, lean-out, aim and reload, and runs reloads and throws
// from animation events.
#include <string>

#include "platform/core/Events.h"
#include "characters/HumanoidAnimation.h"
#include "platform/core/Object.h"

class Humanoid;
class Weapon;
class WeaponLayersHandler;
class IWeaponIK;
class IWeaponReloadable;
class IWeaponLookOutControl;
class IWeaponConsumable;
class IWeaponThrow;
class IWeaponFireMode;
class IWeaponSwapLock;
class Animator;
class HumanoidIK;

class HumanoidWeaponsController : public SceneComponent {
public:
    enum class ThrowPointSides { LeftSit = 0, RightSit = 1, LeftStay = 2, RightStay = 3 };

    Ref<Humanoid> Owner;
    Ref<Weapon> SelectedWeapon;
    bool IsReloading = false;
    bool ShootInAnyState = false;
    bool HideAfterThrowEnabled = true;
    ThrowPointSides SelectedThrowPointSide = ThrowPointSides::LeftSit;

private:
    // What the per-frame hooks read, next to the handles above: the held weapon's capabilities and the
    // trigger's last state.
    IWeaponIK* _ik = nullptr;
    IWeaponThrow* _throw = nullptr;
    // The soldier's own IK, taken with the weapon: a part of the same rig, it lives as long as this
    // controller, so the hand hook reads it without going through the hub.
    HumanoidIK* _heldIK = nullptr;
    bool _heldLeftHanded = false;  // fixed when the weapon is taken: it is attached to that hand
    bool _cancelMainAction = false;
    bool _lastMainActionInput = false;
    IWeaponLookOutControl* _lookOut = nullptr;
    IWeaponReloadable* _reloadable = nullptr;
    float _lastShootTime = 0;
    float _autoReloadDelay = 0.25f;
    Ref<WeaponLayersHandler> _shootingLayer;
    RigAnimator _animator;

public:
    bool OldBotRightHandFix = false;
    Vector3 RightHandCustomAngles{25, -90, 0};
    Ref<Transform> WeaponPointLeft, WeaponPointRight, HeavyWeaponPoint, ReloadHandPoint;
    bool NeedEnableLeftHandIK = false;
    bool NeedEnableRightHandIK = false;
    std::string ReloadStart_AEvent = "Reload_Start";
    std::string ReloadEnd_AEvent = "Reload_End";
    std::string Throw_AEvent = "Throw";
    bool TestSwapAnimator = false;
    SceneEvent<> StartReloadEvent, EndReloadEvent, ShootEvent;

    WeaponLayersHandler* ShootingLayer();

    bool LookOutLock() const;
    bool ManualLookOutEnabled() const { return _lookOut != nullptr; }
    bool ManualLookOutState() const;
    bool SwapLock() const;
    bool IsThrowType() const { return _throw != nullptr; }
    bool IsShooting() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void SelectWeapon(Weapon* weapon);
    void ReSelectWeapon() { SelectWeapon(SelectedWeapon.Get()); }
    void SetEquipType(const Weapon* weapon);
    void SetEquipNullType();
    void Reload();
    void CancelReload();
    void CancelMainAction() { _cancelMainAction = true; }
    void SwitchFireMode(int fireMode);
    void Disable();
    void OnResetAnimator() {}
    bool IsAimed() const;
    void OnAnimatorEvent(const std::string& key);

private:
    Animator* GetAnimator() const;
    void Attach(Weapon* weapon);
    void ClearFingerPoses();
    void SetHands(bool left, bool right);
    void WriteEquipParameters();
    void WeaponActions();
    void ReloadStart();
    void ReloadEnd();
    void DetachMagazine();

    IWeaponConsumable* _consumable = nullptr;
    IWeaponFireMode* _fireMode = nullptr;
    IWeaponSwapLock* _swapLock = nullptr;
    ListenerToken _shootToken = 0;
    Vector3 _shootPointPositionBuffer;
    Quaternion _shootPointRotationBuffer;
};
