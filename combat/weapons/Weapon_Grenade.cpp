/*
 * Runs a throw through _throwState: 0 is idle, 1 aiming, 2 released. While aiming, each press call
 * recomputes the arc into _ejectTrajectory. Release leans out and raises ShootEvent one frame
 * later, but the grenade is created only when Throw is called. Throw hands it the last computed
 * points and sets the thrown flag, which blocks further use until ThrowReset, run on grip and
 * un-grip, clears it.
 */
#include "combat/weapons/Weapon_Grenade.h"

#include <cmath>

#include "combat/weapons/Grenade.h"
#include "combat/weapons/WeaponDataValues.h"
#include "frame/player/PlayerEquipmentData.h"

Weapon_Grenade::Weapon_Grenade() {
    Type = WeaponType::Throwing;
    _lookOutLock = true;
}

void Weapon_Grenade::Awake() {
    // Sized once here; a negative TrajectoryPointsCount gives an empty buffer instead of a huge
    // size_t.
    _ejectTrajectory.assign(static_cast<size_t>(TrajectoryPointsCount > 0 ? TrajectoryPointsCount : 0), Vector3{});
    _trajectoryDrawer.PointTimeInterval = TrajectoryPointTimeInterval;
    _customCountValue = CustomCount;
}

void Weapon_Grenade::Start() {
    // The template's own blast values, read from a copy built under an inactive holder (no hooks run there).
    if (EjectedTemplate.IsValid()) {
        SceneObject* holder = SceneObject::Create("grenade template probe");
        holder->SetActive(false);
        if (SceneObject* probe = Instantiate(EjectedTemplate, holder->transform()))
            if (auto* g = probe->GetComponentInChildren<Grenade>(true)) {
                _grenadeDamage = g->Damage;
                _grenadeRadius = g->ExplosionRadius;
            }
        DestroyImmediate(holder);
    }
    // Written onto every grenade this weapon throws, instead of into the shared template.
    if (RifleWeaponDataSO* data = WeaponData.Get()) {
        // Read after the template so that the data's values win. A value found in neither place
        // stays at -1, meaning unset.
        data->Load();
        float v = 0;
        if (WeaponDataValues::TryGetFloat(data, "伤害", v)) _grenadeDamage = v;
        if (WeaponDataValues::TryGetFloat(data, "Radius", v)) _grenadeRadius = v;
    }
    SetLookOutLock(true);
}

void Weapon_Grenade::Update() {
    if (SceneObject* v = Visual.Get()) {
        const bool show = Count() > 0 && !Throwed();
        if (v->activeSelf() != show) v->SetActive(show);
    }
}

int Weapon_Grenade::Count() const {
    // A CustomCount of 0 or more gives this weapon a private stock; otherwise the player's item
    // count under the data's key is used, and without data the stock is 0.
    if (CustomCount >= 0) return _customCountValue;
    RifleWeaponDataSO* data = WeaponData.Get();
    return data ? PlayerEquipmentData::GetItemCount(data->Key) : 0;
}

void Weapon_Grenade::SetCount(int v) {
    if (CustomCount >= 0) {
        _customCountValue = v;
        return;
    }
    if (RifleWeaponDataSO* data = WeaponData.Get()) PlayerEquipmentData::SetItemCount(data->Key, v);
}

void Weapon_Grenade::OnActionStart() {
    // Ignores a new pull while an aim or a throw is under way.
    if (_throwState > 0 || Throwed()) return;
    StopAllRoutines();
    SetManualLookOutState(false);
    _throwState = 1;
}

void Weapon_Grenade::OnActionPress() {
    if (_throwState == 1 && Count() > 0) DrawTrajectory();
}

void Weapon_Grenade::OnActionEnd(bool canceled) {
    if (_throwState != 1 || Throwed()) return;
    // Hidden before the cancel test, so a cancelled aim also loses its line.
    if (LineRenderer* line = TrajectoryView.Get()) line->SetEnabled(false);
    if (ActionActive && !canceled) {
        _throwState = 2;
        DelayedThrow();
    }
}

void Weapon_Grenade::DelayedThrow() {
    // A path needs at least two points. Without them, or without stock, the release falls back to
    // idle and no ShootEvent is raised.
    if (Count() > 0 && _ejectTrajectoryPoints > 1) {
        StartRoutine(PrepareToThrowIE());
        return;
    }
    SetManualLookOutState(false);
    _throwState = 0;
}

Routine Weapon_Grenade::PrepareToThrowIE() {
    SetManualLookOutState(true);
    // The lean is requested one frame before listeners hear the shot.
    co_await Wait::NextFrame();
    ShootEvent.Invoke();
}

void Weapon_Grenade::Throw() {
    if (!EjectedTemplate.IsValid()) return;
    Transform* hand = RightHandPoint() ? RightHandPoint() : transform();
    SceneObject* o = Instantiate(EjectedTemplate, hand->position(), hand->rotation());
    if (!o) return;
    if (auto* g = o->GetComponent<Grenade>()) {
        // Negative means unset, so the grenade keeps its own value; 0 is a real setting and is
        // written.
        if (_grenadeDamage >= 0) g->Damage = _grenadeDamage;
        if (_grenadeRadius >= 0) g->ExplosionRadius = _grenadeRadius;
        g->SetWeaponData(WeaponData.Get());
        g->SetTrajectory(_ejectTrajectory, _ejectTrajectoryPoints);
    }
    // Reached only once a grenade exists, so a failed spawn costs no stock.
    SetCount(Count() - 1);
    SetThrowed(true);
    SetManualLookOutState(false);
}

void Weapon_Grenade::DrawTrajectory() { UpdatePreview(true); }
void Weapon_Grenade::CreateTrajectory() { UpdatePreview(false); }

void Weapon_Grenade::UpdatePreview(bool show) {
    LineRenderer* line = TrajectoryView.Get();
    if (show && line) line->SetEnabled(true);
    Transform* eject = EjectPoint.Get();
    if (!eject) return;
    if (Transform* sp = ShootPoint()) eject->SetPositionAndRotation(sp->position(), sp->rotation());
    // Adds the tangent of EjectAngle as upward slope: 10 degrees adds about 0.18, which tilts a
    // level forward up by 10 degrees. The sum is not normalised, so it is slightly longer than 1.
    const Vector3 direction = eject->forward() + Vector3{0, std::tan(EjectAngle * Mathf::Deg2Rad), 0};
    _ejectTrajectoryPoints = _trajectoryDrawer.Cast(eject->position(), direction, EjectForce, _ejectTrajectory, IgnoredLayers);
    // Also guards the index below, which would wrap around for a count of 0.
    if (_ejectTrajectoryPoints <= 0) return;
    if (line) TrajectoryDrawer::DrawTrajectory(*line, _ejectTrajectory, _ejectTrajectoryPoints);
    if (Transform* zone = DangerZoneView.Get()) {
        zone->SetPosition(_ejectTrajectory[static_cast<size_t>(_ejectTrajectoryPoints - 1)]);
        // The scale is the blast's diameter: a radius of 3 gives 6, and an unset radius shrinks
        // the zone to nothing.
        const float s = 2 * (_grenadeRadius >= 0 ? _grenadeRadius : 0);
        zone->SetLocalScale(Vector3{s, s, s});
    }
}
