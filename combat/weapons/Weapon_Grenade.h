#pragma once
// The player's hand grenade: shows its arc while the fire control is held, leans out and throws on release;
// the grenade leaves the hand on the animation's "Throw" event and flies the previewed points.
#include <vector>

#include "combat/weapons/IWeaponConsumable.h"
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponLookOutControl.h"
#include "combat/weapons/IWeaponThrow.h"
#include "combat/weapons/RifleWeaponDataSO.h"
#include "platform/render/Rendering.h"
#include "combat/weapons/TrajectoryDrawer.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class Grenade;

class Weapon_Grenade : public Weapon, public IWeaponLookOutControl, public IWeaponIK, public IWeaponThrow,
                       public IWeaponConsumable {
public:
    ObjectTemplate EjectedTemplate;  // carries a Grenade
    Ref<Transform> EjectPoint;
    float EjectForce = 15;
    float EjectAngle = 10;
    int TrajectoryPointsCount = 30;
    float TrajectoryPointTimeInterval = 0.05f;
    Ref<SceneObject> Visual;
    Ref<LineRenderer> TrajectoryView;
    Ref<Transform> DangerZoneView;
    int CustomCount = -1;  // below 0: the stock is the player's item count
    AssetRef<RifleWeaponDataSO> WeaponData;
    int IgnoredLayers = 0;

    Weapon_Grenade();
    void Awake() override;
    void Start() override;
    void Update() override;

    int Count() const override;
    void SetCount(int v) override;

    void OnGrip() override { ThrowReset(); }
    void OnUnGrip() override { ThrowReset(); }
    void ThrowReset() override {
        SetThrowed(false);
        _throwState = 0;
    }
    void OnActionStart() override;
    void OnActionPress() override;
    void OnActionEnd(bool canceled) override;
    void Throw() override;

    void DrawTrajectory();
    void CreateTrajectory();
    std::vector<Vector3> GetCopyTrajectory() const { return _ejectTrajectory; }
    int ThrowState() const { return _throwState; }
    int TrajectoryPoints() const { return _ejectTrajectoryPoints; }
    // Blast values the thrown grenades carry (the template's, or the data's when set).
    float GrenadeDamage() const { return _grenadeDamage; }
    float GrenadeRadius() const { return _grenadeRadius; }

private:
    void DelayedThrow();
    Routine PrepareToThrowIE();
    void UpdatePreview(bool show);
    TrajectoryDrawer _trajectoryDrawer;
    std::vector<Vector3> _ejectTrajectory;
    int _ejectTrajectoryPoints = 0;
    int _throwState = 0;
    int _customCountValue = -1;
    float _grenadeDamage = -1;
    float _grenadeRadius = -1;
};
