/*
 * Splits a throw into two stages. A press leans the holder out, and a release starts ThrowIE,
 * which a frame later raises ShootEvent and then arms _waitThrow; the grenade leaves only when
 * Throw is called after that. Throw takes both end points from CreateTrajectory, hands them to the
 * new grenade and lowers the count. With AutoThrow, OnGrip starts the same routine and press and
 * release are ignored.
 */
#include "combat/weapons/Weapon_PTPGrenade.h"

#include "combat/weapons/GrenadeStock.h"
#include "combat/weapons/ReturnPTPGrenade.h"
#include "combat/weapons/WeaponDataValues.h"
#include "platform/physics/Physics.h"

Weapon_PTPGrenade::Weapon_PTPGrenade() {
    Type = WeaponType::Throwing;
    _lookOutLock = true;
    _count = 1;
}

// Without a data asset both values keep their initial -1.
void Weapon_PTPGrenade::Start() {
    if (RifleWeaponDataSO* data = WeaponData.Get()) {
        data->Load();
        WeaponDataValues::TryGetFloat(data, "伤害", _damage);
        WeaponDataValues::TryGetFloat(data, "Radius", _radius);
    }
}

void Weapon_PTPGrenade::ApplyVisual() {
    if (SceneObject* v = Visual.Get()) v->SetActive(Count() > 0);
}

void Weapon_PTPGrenade::OnGrip() {
    ApplyVisual();
    SetThrowed(false);
    // Kept for ExplodeInHand, which places its grenade under this parent.
    _gripParent = transform()->parent();
    if (AutoThrow) {
        SetLookOutLock(true);
        SetManualLookOutState(false);
        // Holds until Throw has sent the grenade off.
        _swapLock = true;
        StartRoutine(ThrowIE());
    }
}

void Weapon_PTPGrenade::OnUnGrip() {
    ApplyVisual();
    SetThrowed(false);
    if (DestroyAfterUnGrip) Destroy(gameObject());
}

void Weapon_PTPGrenade::OnActionStart() {
    if (AutoThrow) return;
    // Ends a ThrowIE still waiting from an earlier release, which would otherwise arm _waitThrow
    // in the middle of this new pull.
    StopAllRoutines();
    SetLookOutLock(true);
    SetManualLookOutState(true);
    _waitThrow = false;
}

void Weapon_PTPGrenade::OnActionEnd(bool canceled) {
    if (!AutoThrow && ActionActive && !canceled) StartRoutine(ThrowIE());
}

Routine Weapon_PTPGrenade::ThrowIE() {
    SetLookOutLock(true);
    SetManualLookOutState(true);
    co_await Wait::NextFrame();
    ShootEvent.Invoke();
    _waitThrow = true;
}

void Weapon_PTPGrenade::Throw() {
    // A repeated "Throw" event (or one with nothing left) used to throw again and drive Count below zero.
    if (!_waitThrow || Count() <= 0) {
        SetLookOutLock(false);
        SetManualLookOutState(false);
        return;
    }
    CreateTrajectory();
    if (EjectedTemplate.IsValid()) {
        Transform* hand = RightHandPoint() ? RightHandPoint() : transform();
        if (SceneObject* o = GrenadeStock::Take(EjectedTemplate, hand->position(), hand->rotation())) {
            auto* g = o->GetComponent<PTPGrenade>();
            if (g) g->SetPoints(_startPoint, _endPoint);
            // A throw-back grenade carries a weapon of its own. Giving that weapon this holder as
            // custom target makes its CreateTrajectory aim back at the thrower.
            if (auto* r = dynamic_cast<ReturnPTPGrenade*>(g))
                if (Weapon_PTPGrenade* w = r->Weapon.Get()) w->_customTarget = _ownerTransform;
            o->SetActive(true);
            if (g) g->Throw();
        }
    }
    SetCount(Count() - 1);
    ApplyVisual();
    SetManualLookOutState(false);
    _swapLock = false;
    SetThrowed(true);
    SetLookOutLock(false);
}

void Weapon_PTPGrenade::CreateTrajectory() {
    if (Transform* sp = ShootPoint())
        if (Transform* e = EjectPoint.Get()) e->SetPositionAndRotation(sp->position(), sp->rotation());
    Transform* eject = EjectPoint ? EjectPoint.Get() : transform();
    _startPoint = eject->position();
    Vector3 target = TargetPoint();
    if (Transform* t = _customTarget.Get()) {
        target = t->position();
        SetTargetPoint(target);
    }
    RaycastHit hit;
    // The ray starts one unit above the target and runs 10 down, so it finds ground up to 9 below.
    // A target at height 1.5 over ground at 0 starts the ray at 2.5 and ends the path at 0.01.
    // With no ground in reach the target itself is the end.
    if (Physics::Raycast(target + Vector3::up(), Vector3::down(), hit, 10, ~IgnoredLayers, QueryTriggerInteraction::Ignore))
        _endPoint = hit.point + Vector3::up() * 0.01f;
    else
        _endPoint = target;
}

void Weapon_PTPGrenade::ExplodeInHand() {
    if (!EjectedTemplate.IsValid()) return;
    // Which template really explodes: a throw-back grenade's inner one.
    ObjectTemplate chosen = EjectedTemplate;
    {
        // The probe is created under an inactive holder, so it can be inspected without becoming
        // active in the scene. The inner template is copied out before the holder is destroyed
        // along with the probe.
        SceneObject* holder = SceneObject::Create("grenade template probe");
        holder->SetActive(false);
        if (SceneObject* probe = Instantiate(EjectedTemplate, holder->transform()))
            if (auto* r = probe->GetComponent<ReturnPTPGrenade>()) chosen = r->Grenade;
        DestroyImmediate(holder);
    }
    if (!chosen.IsValid()) return;
    SceneObject* o = Instantiate(chosen, _gripParent.Get());
    if (!o) return;
    if (auto* g = o->GetComponent<PTPGrenade>()) {
        // Set before SetActive below, so the grenade already has its timer settings when it is
        // switched on.
        g->ExplodeTimer = 2;
        g->TimerMode = true;
        g->BounceEnable = false;
    }
    o->transform()->SetLocalPosition(Vector3{});
    o->SetActive(true);
}
