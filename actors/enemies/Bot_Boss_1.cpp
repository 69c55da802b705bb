/*
 * Runs the boss as one endless routine that takes a step each frame: walk to TargetPoint, turn
 * toward the aim point, and alternate firing with standing. The phase timers advance only at the
 * destination. SetNextWayPoint leaves a request that the routine takes up once the firing timer is
 * high enough, and OnDamage stops the routine on death.
 */
#include "actors/enemies/Bot_Boss_1.h"

#include <cmath>

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidMotion.h"
#include "characters/WayPoint.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Time.h"

Weapon* Bot_Boss_1::GetWeaponInChilds(Transform* parent) {
    if (!parent) return nullptr;
    // Searches direct children only and takes the first weapon.
    for (Transform* child : parent->children())
        if (auto* w = child->gameObject()->GetComponent<Weapon>()) return w;
    return nullptr;
}

void Bot_Boss_1::SetShooting(bool on) {
    Humanoid* hub = Controlled.Get();
    if (hub && hub->Input) hub->Input->Shooting = on;
}

void Bot_Boss_1::Start() {
    Humanoid* hub = Controlled.Get();
    if (hub && hub->EquipController)
        if (Weapon* w = GetWeaponInChilds(transform())) hub->EquipController->ForceSelectWeapon(w);
    // The handle is kept so OnDamage can stop the brain.
    _brainCor = StartRoutine(BrainIE());
}

Routine Bot_Boss_1::BrainIE() {
    for (;;) {
        Humanoid* hub = Controlled.Get();
        HumanoidMotion* motion = hub ? hub->Motion.Get() : nullptr;
        if (motion) {
            // Compares targets so the walk is ordered on a change, not on each frame.
            if (motion->Target.Get() != TargetPoint.Get() && TargetPoint) {
                SetShooting(false);
                motion->MoveToPoint(TargetPoint.Get());
            }
            // The target is checked as well, since arrival at a former point does not count for
            // the new one.
            if (motion->IsDestination && motion->Target.Get() == TargetPoint.Get()) {
                Transform* aim = hub->IK ? hub->IK->LookAtPoint.Get() : nullptr;
                if (aim) {
                    Vector3 to = aim->position() - transform()->position();
                    to.y = 0;
                    // An aim point straight above or below leaves no direction to turn to.
                    if (to.sqrMagnitude() > 1e-8f) {
                        const float wanted = Quaternion::LookRotation(to, Vector3::up()).eulerAngles().y;
                        // Brings the yaw difference into -180 to 180. Body 350 and wanted 20 give
                        // 330, then -30, so the gap is measured the short way round.
                        float d = std::fmod(transform()->eulerAngles().y - wanted, 360.0f);
                        if (d < 0) d += 360;
                        if (d > 180) d -= 360;
                        if (std::abs(d) > 20) {
                            // Turns by a share of the remaining angle: speed 3 and a 0.02 s frame
                            // give 6 percent. Within 20 degrees the turning stops and the body
                            // counts as aimed.
                            transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::Euler(0, wanted, 0),
                                                                       Time::deltaTime() * RotationSpeed));
                            _bodyAimed = false;
                        } else {
                            _bodyAimed = true;
                        }
                    }
                }
                // The phase time runs while the body is still turning, but the trigger is held
                // only once it is aimed.
                if (_shootTimer < ShootTime) {
                    _shootTimer += Time::deltaTime();
                    SetShooting(_bodyAimed);
                } else {
                    SetShooting(false);
                    if (_stayTimer < StayTime) {
                        _stayTimer += Time::deltaTime();
                    } else {
                        _shootTimer = 0;
                        _stayTimer = 0;
                    }
                }
                // The firing timer keeps its value while standing, so with the defaults a request
                // made then is taken at once (10 is over 3), while one made early in a firing
                // phase waits until 3 seconds have passed.
                if (_needChangePosition && _shootTimer - MinimumShootTimeBeforChangePosition > 0) {
                    _shootTimer = 0;
                    _stayTimer = 0;
                    SetShooting(false);
                    TargetPoint = _nextWayPoint;
                    _needChangePosition = false;
                }
            } else {
                SetShooting(false);
            }
        }
        co_await Wait::NextFrame();
    }
}

void Bot_Boss_1::OnDamage(DamageData damage) {
    if (!(_health > 0)) return;
    _health -= damage.Value;
    Humanoid* hub = Controlled.Get();
    if (hub && hub->Animation) hub->Animation->OnHit(Random::Range(0, 2));
    DamageEvent.Invoke(damage);
    _healthChanged.Invoke(_health);
    if (_health < 1) {
        // Needed because IsAlive and the guard above test for more than 0: a leftover 0.5 would
        // still read as alive.
        _health = 0;
        // Stopped before the trigger is released, or the brain could set it again on its next
        // step.
        StopRoutine(_brainCor);
        if (hub && hub->Motion) hub->Motion->ForceStop();
        SetShooting(false);
        DeadEvent.Invoke(damage);
    }
}
