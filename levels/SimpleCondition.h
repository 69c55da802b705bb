#pragma once
// An objective completed by a scene binding.
#include "levels/ICondition.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class SimpleCondition : public SceneComponent, public ICondition {
public:
    SceneEvent<> CompliteEvent;

    // Raises CompliteEvent on the first call only.
    void Complete();

    bool IsComplete() const override { return _isComplete; }
    void SetIsComplete(bool value) { _isComplete = value; }
    float GetProgress() const override { return _isComplete ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    bool _isComplete = false;
};
