#pragma once
// An objective: something a level waits for (an enemy dead, a target hit, a scene step done).
class SceneObject;

class ICondition {
public:
    virtual ~ICondition() = default;
    virtual bool IsComplete() const = 0;
    // 0 to 1.
    virtual float GetProgress() const = 0;
    virtual SceneObject* GetConditionObject() const = 0;
};
