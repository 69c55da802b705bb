#pragma once
// A point of interest of the base: which inhabitants may use it, its priority, the state its user plays
// and how long the use lasts. The enabled points are in the population registry.
#include "meta/base/PopulationTypes.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

namespace BasePopulation {

class PopulationUnit;

class PopulationPoint : public SceneComponent {
public:
    int Order = 0;
    PopulationType UserType = PopulationType::None;
    UnitStates UnitState = UnitStates::Idle;
    float StayTime = 5;
    SceneEvent<> TakeEvent, FreeEvent;
    bool ControllFromPoint = false;
    SceneEvent<> StartUsingEvent, EndUsingEvent;

    bool IsUsing() const { return _isUsing; }

    void OnEnable() override;
    void OnDisable() override;
    virtual Transform* GetStayPoint() { return transform(); }
    virtual bool IsFree() const { return _isFree; }
    virtual void Take();
    virtual void Use(PopulationUnit* unit);
    virtual void EndUsing();
    virtual void Free();
    // A unit that waited for the point to begin its use and gave up (the point controls the use).
    virtual void GiveUp(PopulationUnit* unit) {}

protected:
    bool _isUsing = false;
    bool _isFree = true;
};

}  // namespace BasePopulation
