#include "levels/ConditionsController.h"

void ConditionsController::Start() { BuildList(); }

void ConditionsController::BuildList() {
    _conditionsList.clear();
    for (const Ref<SceneObject>& object : Conditions) {
        SceneObject* o = object.Get();
        if (!o) continue;
        for (const auto& component : o->components()) {
            if (component.get() == this) continue;
            if (auto* condition = dynamic_cast<ICondition*>(component.get()))
                _conditionsList.push_back({Ref<SceneComponent>(component.get()), condition});
        }
    }
    InitEvent.Invoke();
}

void ConditionsController::Update() { Poll(); }

void ConditionsController::Poll() {
    if (_isComplete && !CheckUncomplete) return;

    bool all = true;
    float sum = 0;
    for (const Entry& e : _conditionsList) {
        // An objective whose object was removed from the scene is gone for good: it counts as met, which
        // is what every destroyable objective (an enemy, a target) reports before it goes.
        if (!e.component) {
            sum += 1;
            continue;
        }
        sum += e.condition->GetProgress();
        all = all && e.condition->IsComplete();
    }
    const float mean = _conditionsList.empty() ? 1.0f : sum / static_cast<float>(_conditionsList.size());

    if (all) {
        if (_isComplete) return;
        _progress = 1;
        _isComplete = true;
        OnComplete.Invoke();
        return;
    }
    _progress = mean;
    if (!_isComplete && !_firstCheck) return;
    _progress = 0;
    _isComplete = false;
    _firstCheck = false;
    UnCompleteEvent.Invoke();
}
