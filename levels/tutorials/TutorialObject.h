#pragma once
// One tutorial step: shown once per install (its completion is a stored flag) and only while no other step
// is showing. Steps are chained in the scenes: a step's CompleteEvent activates the next.
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

class ObjectTemplate;

class TutorialObject : public SceneComponent {
public:
    static inline const std::string TutorialKeyPrefix = "Tutorial_";

    std::string ID = "Tutorial_1";
    // Remember completion in the store; without it the step runs every time it is tried.
    bool UseKey = true;
    bool ActiveOnEnable = false;
    // Show a copy of ContentTemplate made under this object instead of Content itself.
    bool InstantiateContent = false;
    Ref<SceneObject> Content;
    const ObjectTemplate* ContentTemplate = nullptr;

    SceneEvent<> ActivateEvent;
    SceneEvent<> CompleteEvent;
    // The step could not do what it teaches (a cell missing, an unlock refused): it is not remembered.
    SceneEvent<> FailEvent;

    // Shows the step when it may run: refused while another step is active, and for a completed step
    // (whose content is then hidden).
    bool TryActivate();
    void Activate() { TryActivate(); }
    // Remembers the step, frees the handler, then raises CompleteEvent (which may start the next step).
    void Complete();
    // Ends the step without remembering it: its content hides, the handler is freed (nothing stays
    // blocked) and the step shows again on a later try.
    void Fail(const std::string& reason);
    // Only remembers the step (the handler stays active).
    void SetAsComplete();
    void DeleteKey();
    std::string GetTutorialKey() const { return TutorialKeyPrefix + ID; }
    bool IsCompleted() const;
    // The copy made by the last activation with InstantiateContent.
    SceneObject* InstantiatedContent() const { return _instance.Get(); }

    void OnEnable() override;
    void OnDestroy() override;

private:
    // GetTutorialKey kept, for the menu's check of every step each frame.
    const std::string& KeptKey() const;
    Ref<SceneObject> _instance;
    mutable std::string _key;
};
