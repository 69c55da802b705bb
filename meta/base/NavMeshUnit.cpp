#include "meta/base/NavMeshUnit.h"

#include <limits>

#include "meta/base/PopulationManager.h"
#include "platform/core/Time.h"

namespace BasePopulation {

namespace {
float Flat(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Vector3::Distance(a, b);
}
}  // namespace

void NavMeshUnit::Awake() {
    if (NavAgent* agent = Agent.Get()) agent->updateRotation = false;
}

void NavMeshUnit::Start() {
    _walking = true;
    StartRoutine(WalkIE());
}

// Switching the object off stops its routines; a unit switched on again goes on living.
void NavMeshUnit::OnEnable() {
    if (!_walking) return;
    if (PopulationPoint* point = TargetPoint.Get()) {
        if (point->IsUsing() && !point->ControllFromPoint) point->EndUsing();
        point->Free();
        TargetPoint.Reset();
    }
    StartRoutine(WalkIE());
}

void NavMeshUnit::Update() {
    NavAgent* agent = Agent.Get();
    if (!agent) return;
    const Vector3 v = agent->velocity();
    if (v.magnitude() > 0.05f)
        transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(v.normalized()),
                                                   Time::deltaTime() * MoveRotateSpeed));
    CrossLink();
}

// The agent leaves off-mesh links to the game: the unit is carried to the link's end at the agent's speed.
void NavMeshUnit::CrossLink() {
    NavAgent* agent = Agent.Get();
    if (!agent->isOnOffMeshLink()) return;
    const OffMeshLinkData link = agent->currentOffMeshLinkData();
    Transform* t = transform();
    if (Vector3::Distance(t->position(), link.endPos) <= 0.00001f) {
        agent->CompleteOffMeshLink();
        return;
    }
    t->SetPosition(Vector3::MoveTowards(t->position(), link.endPos, agent->speed * Time::deltaTime()));
}

void NavMeshUnit::GoTo(PopulationPoint* point) {
    PopulationPoint* current = TargetPoint.Get();
    if (current && current->ControllFromPoint) return;
    if (current && current->IsUsing()) current->EndUsing();
    StopAllRoutines();
    _violentPoint = point;
    StartRoutine(WalkIE());
}

Routine NavMeshUnit::WalkIE() {
    for (;;) {
        // Choose. The point being left is given back first, so that it counts among the free ones: the only
        // point of its priority is then taken again instead of staying held by a unit that waits for ever.
        PopulationPoint* previous = TargetPoint.Get();
        if (previous) previous->Free();
        TargetPoint.Reset();
        PopulationPoint* point = _violentPoint.Get();
        if (!point) PopulationManager::GetPoint(Type, point, previous);
        if (!point || !point->isActiveAndEnabled()) {
            co_await Wait::Seconds(5);
            co_await Wait::NextFrame();
            continue;
        }
        TargetPoint = point;
        point->Take();
        StayPoint = point->GetStayPoint();
        NavAgent* agent = Agent.Get();
        _violentPoint.Reset();
        if (agent && StayPoint && !agent->SetDestination(StayPoint->position())) {
            // Off the mesh: the point goes back and the unit looks again later rather than walking for ever.
            point->Free();
            TargetPoint.Reset();
            co_await Wait::Seconds(5);
            continue;
        }
        co_await Wait::NextFrame();

        // Walk.
        if (agent) agent->SetIsStopped(false);
        SetAnimState(UnitStates::Walk);
        float before = std::numeric_limits<float>::max();
        while (StayPoint && before > 0.1f) {
            before = Flat(transform()->position(), StayPoint->position());
            co_await Wait::NextFrame();
        }

        // Arrive and turn in.
        SetAnimState(UnitStates::Idle);
        if (StayPoint) {
            const Quaternion from = transform()->rotation();
            float f = 0;
            while (f < 1 && StayPoint) {
                f = std::min(1.0f, f + RotateSpeed * Time::deltaTime());
                transform()->SetRotation(Quaternion::Slerp(from, StayPoint->rotation(), f));
                co_await Wait::NextFrame();
            }
        }

        // Use.
        Ref<PopulationPoint> used = TargetPoint;
        if (!used) continue;
        used->Use(this);
        if (used->ControllFromPoint) {
            // The waits read the point through references into this frame: a predicate holding a copy of the
            // Ref would be allocated at every use.
            struct {
                float since;
                const NavMeshUnit* unit;
            } wait{Time::time(), this};
            auto begun = [&used, &wait] {
                return !used || used->IsUsing() || Time::time() - wait.since >= wait.unit->ArrivalTimeout;
            };
            co_await Wait::Until(begun);
            if (used && !used->IsUsing()) {
                used->GiveUp(this);
            } else {
                // A point switched off in the middle of a use cannot end it any more.
                auto ended = [&used] { return !used || !used->IsUsing() || !used->isActiveAndEnabled(); };
                co_await Wait::Until(ended);
            }
        } else {
            SetAnimState(used->UnitState);
            co_await Wait::Seconds(used->StayTime);
            if (used) used->EndUsing();
        }
    }
}

}  // namespace BasePopulation
