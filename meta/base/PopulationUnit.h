#pragma once
// An inhabitant of the base: its type, its animator and the connectors of its hands.
#include "characters/ItemConnectPoint.h"
#include "meta/base/PopulationTypes.h"
#include "platform/animation/Animation.h"

namespace BasePopulation {

class PopulationPoint;

class PopulationUnit : public SceneComponent {
public:
    PopulationType Type = PopulationType::None;
    Ref<Animator> GetAnimator;
    Ref<ItemConnectPoint> LeftHandConnector, RightHandConnector;

    virtual void GoTo(PopulationPoint* point) {}
    // The animator int "StateIndex", then the trigger "NextState".
    void SetAnimState(UnitStates state);
};

}  // namespace BasePopulation
