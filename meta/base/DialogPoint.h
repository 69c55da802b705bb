#pragma once
// A point where two inhabitants talk. The dialog scheduler opens it (Active); the first unit to take it
// stands at the first spot, the second at the second, and the dialog starts once both have arrived. A
// dialog never starts with one speaker: a first speaker left waiting gives up after a while and the point
// closes, so the scheduler can go on.
#include "meta/base/PopulationPoint.h"
#include "meta/base/PopulationUnit.h"
#include "platform/core/Routine.h"

namespace BasePopulation {

class DialogPoint : public PopulationPoint {
public:
    bool Active = false;
    int TalkRepeat = 2;
    int TalkAnimCount = 3;
    Ref<PopulationUnit> Unit1, Unit2;
    Ref<Transform> StayPoint1, StayPoint2;
    SceneEvent<> DialogEndEvent;

    DialogPoint() { ControllFromPoint = true; }
    int TakeCount() const { return _takeCount; }
    int FreeCount() const { return _freeCount; }
    int UserCount() const { return _userCount; }
    bool CanStart() const { return _userCount > 1; }

    void OnEnable() override;
    void OnDisable() override;
    bool IsFree() const override { return Active && _isFree; }
    void Take() override;
    Transform* GetStayPoint() override;
    void Use(PopulationUnit* unit) override;
    void Free() override {}
    void GiveUp(PopulationUnit* unit) override;

private:
    Routine DialogIE();
    void End();
    int _takeCount = 0;
    int _freeCount = 0;
    int _userCount = 0;
};

}  // namespace BasePopulation
