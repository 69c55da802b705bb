#pragma once
// Polls a set of objectives each frame and says when all are met. It is an objective itself, so
// controllers nest.
#include <vector>

#include "levels/ICondition.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class ConditionsController : public SceneComponent, public ICondition {
public:
    // Objects whose ICondition components are the objectives; read once, at start.
    std::vector<Ref<SceneObject>> Conditions;
    SceneEvent<> InitEvent;
    SceneEvent<> OnComplete;
    bool CheckUncomplete = false;
    SceneEvent<> UnCompleteEvent;

    void Start() override;
    void Update() override;

    bool IsComplete() const override { return _isComplete; }
    float GetProgress() const override { return _progress; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

    int ConditionCount() const { return static_cast<int>(_conditionsList.size()); }

private:
    struct Entry {
        Ref<SceneComponent> component;  // lifetime of the objective
        ICondition* condition = nullptr;
    };
    void BuildList();
    void Poll();

    std::vector<Entry> _conditionsList;
    bool _isComplete = false;
    bool _firstCheck = true;
    float _progress = 0;
};
