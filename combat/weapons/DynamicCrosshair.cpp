/*
 * Drives the crosshair parts from a spread value that shots raise and time lowers. Listen finds
 * the gun through the target's selected weapon and subscribes OnShot to it; OnShot raises
 * TargetState, and Update lowers it, lets CurrentState follow and blends each part between its
 * default and active pose.
 */
#include "combat/weapons/DynamicCrosshair.h"

#include <algorithm>

#include "characters/Humanoid.h"
#include "characters/HumanoidWeaponsController.h"
#include "combat/weapons/Gun.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

bool DynamicCrosshair::Listen() {
    Humanoid* h = Target.Get();
    Weapon* held = h && h->WeaponController ? h->WeaponController->SelectedWeapon.Get() : nullptr;
    Gun* gun = held ? held->GetComponent<Gun>() : nullptr;
    if (!gun) return false;
    _gun = gun;
    // Each successful call adds a listener, so Update calls Listen only while _gun is not set;
    // otherwise one shot would count several times.
    gun->ShootEvent.AddListener(this, [this] { OnShot(); });
    return true;
}

void DynamicCrosshair::Start() {
    // With nothing in the hands yet the crosshair waits for a gun instead of failing.
    if (!Listen() && !_warned) {
        _warned = true;
        Log::Warning("DynamicCrosshair: the target holds no gun yet", gameObject());
    }
}

void DynamicCrosshair::OnShot() {
    Log::Info("Increase");
    // May pass 1 here; the clamp in Update brings it back before it is used.
    TargetState += Increasing;
}

void DynamicCrosshair::Update() {
    if (!_gun.IsSet()) Listen();
    const float dt = Time::deltaTime();
    TargetState = std::clamp(TargetState - Attenutaion * dt, 0.0f, 1.0f);
    // Closes a share of the gap: speed 10 and a 0.02 s frame close a fifth. The clamp stops a long
    // frame from overshooting the target.
    CurrentState += (TargetState - CurrentState) * std::clamp(ChangeSpeed * dt, 0.0f, 1.0f);
    const float c = std::clamp(CurrentState, 0.0f, 1.0f);
    for (const DynamicCrosshairPart& p : Parts) {
        Transform* t = p.Part.Get();
        if (!t) continue;
        t->SetLocalPosition(p.DefPosition + (p.ActivePosition - p.DefPosition) * c);
        t->SetLocalScale(p.DefScale + (p.ActiveScale - p.DefScale) * c);
    }
}
