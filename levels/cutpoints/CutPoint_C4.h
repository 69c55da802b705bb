#pragma once
// A demolition: the player takes a charge, sets it down, walks to the next cover and the charge blows.
// (The class name's "С" is the Cyrillic capital Es, as the scenes name it.) An objective met at its end.
#include "levels/ICondition.h"
#include "levels/cutpoints/CutPoint.h"
#include "platform/core/Scene.h"

class ExplodingObject;
class WayPoint;

class CutPoint_С4 : public CutPoint, public ICondition {
public:
    // Going on without the player in cover after this long: his walk may have been cut short.
    static constexpr float HideTimeout = 20;

    Ref<WayPoint> NextWaypoint;
    // The charge; it has a child named "Blinker".
    ObjectTemplate C4Template;
    bool UnlockControlAfterExplode = true;
    SceneEvent<> StartEvent, TakeEvent, PlaceEvent, PlaceEndEvent, ExplodeEvent, EndEvent;
    Ref<ExplodingObject> _c4object;
    bool _c4endAction = false;
    bool _isPlayerHided = false;
    bool _isComplete = false;

    void OnPlayerEnter() override;
    void OnAnimatorEvent(const std::string& key);
    void Take();
    void Place();
    void C4Explode();
    void OnExplode() { ExplodeEvent.Invoke(); }
    void OnPlayerHide(SceneObject* entered);

    bool IsComplete() const override { return _isComplete; }
    float GetProgress() const override { return _isComplete ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    Routine C4IE();
    bool _placed = false;
};
