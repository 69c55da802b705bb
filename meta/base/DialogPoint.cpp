/*
 * Counts units through two stages, taking the point and arriving at it, and starts the talk when
 * the second one arrives. DialogIE, or GiveUp when no talk is running, leads to End, which clears
 * the counts and informs the scheduler.
 */
#include "meta/base/DialogPoint.h"

#include "meta/base/DialogsController.h"
#include "meta/base/PopulationManager.h"
#include "platform/core/Math.h"

namespace BasePopulation {

void DialogPoint::OnEnable() {
    PopulationManager::AddPoint(this);
    DialogsController::AddPoint(this);
}

// DialogEndEvent is not raised here; the scheduler's wait notices the disabled point and drops it.
void DialogPoint::OnDisable() {
    PopulationManager::RemovePoint(this);
    DialogsController::RemovePoint(this);
    // Switching the object off stops the dialog's routine: the point starts over when it comes back.
    _isUsing = false;
    _userCount = _takeCount = 0;
    _isFree = true;
    Unit1.Reset();
    Unit2.Reset();
}

void DialogPoint::Take() {
    ++_takeCount;
    if (_takeCount >= 2) {
        _isFree = false;
        TakeEvent.Invoke();
    }
}

Transform* DialogPoint::GetStayPoint() {
    // Reads the current count, so a unit must ask after its own Take and before the next one, or
    // both get the second spot.
    Transform* spot = _takeCount == 1 ? StayPoint1.Get() : StayPoint2.Get();
    return spot ? spot : transform();
}

void DialogPoint::Use(PopulationUnit* unit) {
    ++_userCount;
    if (_userCount == 1) {
        Unit1 = unit;
    } else if (_userCount == 2) {
        Unit2 = unit;
        _isUsing = true;
        StartRoutine(DialogIE());
    }
}

void DialogPoint::GiveUp(PopulationUnit*) {
    // Nobody came to talk: close the dialog without one.
    if (!_isUsing) End();
}

Routine DialogPoint::DialogIE() {
    StartUsingEvent.Invoke();
    for (int i = 0; i < TalkRepeat; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            Ref<PopulationUnit> unit = turn == 0 ? Unit1 : Unit2;
            if (unit) {
                if (Animator* a = unit->GetAnimator.Get())
                    a->SetFloat("TalkIndex", static_cast<float>(Random::Range(0, std::max(1, TalkAnimCount))));
                unit->SetAnimState(UnitStates::Talk);
            }
            // With TalkRepeat at 2 the talk takes 2 x 2 turns of 5 seconds, 20 in all. The unit is
            // checked again afterwards, as it may be gone by then.
            co_await Wait::Seconds(5);
            if (unit) unit->SetAnimState(UnitStates::Idle);
        }
    }
    co_await Wait::Seconds(0.1f);
    End();
}

void DialogPoint::End() {
    // Cleared before _isFree returns to true, so IsFree stays false until the scheduler opens the
    // point again. The units are released last, so listeners can still read them.
    Active = false;
    EndUsing();
    _userCount = _takeCount = 0;
    _isFree = true;
    FreeEvent.Invoke();
    DialogEndEvent.Invoke();
    Unit1.Reset();
    Unit2.Reset();
}

}  // namespace BasePopulation
