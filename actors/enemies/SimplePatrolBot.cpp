#include "actors/enemies/SimplePatrolBot.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidMotion.h"
#include "characters/WayPoint.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void SimplePatrolBot::Start() {
    if (_health > _maxHealth) _maxHealth = _health;
    if (Humanoid* hub = Controlled.Get())
        if (HumanoidMotion* motion = hub->Motion.Get())
            _arrivalToken = motion->DestinationEvent.AddListener(this, [this] { _arrived = true; });
    if (TargetPoints.empty()) {
        Log::Warning("Patrol without way points stands still", gameObject());
        return;
    }
    // Each stop's shelter now, not on the first visit of each.
    for (const Ref<WayPoint>& point : TargetPoints) HumanoidCombatController::EnsureShelter(point.Get());
    _brainCor = StartRoutine(BrainIE());
}

Routine SimplePatrolBot::BrainIE() {
    _index = -1;
    for (;;) {
        _index = _index + 1 >= static_cast<int>(TargetPoints.size()) ? 0 : _index + 1;
        Humanoid* hub = Controlled.Get();
        if (!hub) co_return;
        _staying = false;
        _arrived = false;
        WayPoint* point = TargetPoints[static_cast<size_t>(_index)].Get();
        hub->GoTo(point);
        // Already standing on it (a circuit of one point): the walk has nowhere to go.
        if (point) {
            Vector3 d = point->transform()->position() - hub->transform()->position();
            d.y = 0;
            if (d.magnitude() < 0.05f) _arrived = true;
        }
        // The motion reports its destination only once the walk has actually reached it (its flags still
        // read "arrived" until the walk has begun), so the stand starts on arrival, not when it is issued.
        co_await Wait::Until([this] {
            Humanoid* h = Controlled.Get();
            return !h || !h->Motion || (_arrived && !h->Motion->IsMoving);
        });
        _staying = true;
        _startStayTime = Time::time();
        while (Time::time() - _startStayTime < StayTime) co_await Wait::NextFrame();
    }
}

void SimplePatrolBot::OnDamage(DamageData damage) {
    if (!_isAlive) return;
    _health -= damage.Value;
    Humanoid* hub = Controlled.Get();
    if (hub && hub->Animation) hub->Animation->OnHit(Random::Range(0, 2));
    OnDamageEvent.Invoke(damage.Value, damage.Direction, damage.Point, damage.HittedObject.Get());
    _healthChanged.Invoke(_health);
    if (_health < 1) {
        _health = 0;
        _isAlive = false;
        Die(damage);
    }
}

void SimplePatrolBot::Die(const DamageData& damage) {
    StopRoutine(_brainCor);
    if (Humanoid* hub = Controlled.Get())
        if (hub->Motion) hub->Motion->ForceStop();
    DeadEventPhysics.Invoke(damage.Direction, damage.Point, damage.HittedObject.Get());
}
