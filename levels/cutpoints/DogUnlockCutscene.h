#pragma once
// The player is offered a dog; taken, he calls it and the dog walks to a point and sniffs. Refused (or a
// popup that cannot be built or closes unanswered) the scene ends at once. An objective met when the scene
// is over or was switched off.
#include "levels/ICondition.h"
#include "levels/cutpoints/CutPoint.h"

class DogBot;
class ObjectTemplate;

class DogUnlockCutscene : public CutPoint, public ICondition {
public:
    static constexpr int Success = 1;
    // The dog's walk gives up after this long (it may be blocked or gone).
    static constexpr float WalkTimeout = 20;

    const ObjectTemplate* Offer = nullptr;
    Ref<DogBot> Dog;
    Ref<Transform> DogTakePoint;
    SceneEvent<> StartEvent, EndEvent;
    bool _isDogDestination = false;
    int _dialogResult = -2;
    bool _complete = false;

    void OnPlayerEnter() override;
    void Play();
    void Activte();
    void Disable();
    void OnOfferSuccess(int response) { _dialogResult = response == Success ? 1 : -1; }
    void OnDogDestination() { _isDogDestination = true; }

    bool IsComplete() const override { return _complete; }
    float GetProgress() const override { return _complete ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    Routine DogIE();
    void Finish();
};
