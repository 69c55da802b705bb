#pragma once
// A research bench: the unit plays the point's state, picks the research object up on the animation event
// "Take", puts it back on "Down", and the use ends on "End" (or after the animation-event time-out, so a
// clip without the event cannot hold the unit for ever).
#include "meta/base/PopulationPoint.h"
#include "meta/base/PopulationUnit.h"
#include "platform/core/Routine.h"

namespace BasePopulation {

class ResearchPoint : public PopulationPoint {
public:
    enum class HandType { Left = 0, Right = 1 };
    Ref<SceneObject> ResearchObject;
    Ref<Transform> ResearchObjectPoint;
    HandType UsageHand = HandType::Right;
    float EventTimeout = 10;

    ResearchPoint() { ControllFromPoint = true; }
    void Use(PopulationUnit* unit) override;
    void OnDisable() override;

private:
    Routine UseIE();
    void OnEvent(const std::string& key);
    void Unsubscribe();
    Ref<PopulationUnit> _user;
    Ref<AnimatorEventsListener> _eventsListener;
    ListenerToken _token = 0;
    bool _researchEnd = false;
};

}  // namespace BasePopulation
