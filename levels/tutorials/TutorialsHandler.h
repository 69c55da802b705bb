#pragma once
// Holds the one tutorial step that is showing. Offers, the research room's popups and other steps wait
// while a step is active. The flag lives for the process; it clears when the step completes, when the
// handler instance goes, or when the scene that owns the step unloads (a step left unfinished must not
// block the rest of the game).
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class TutorialsHandler : public SceneComponent {
public:
    // The latest created handler.
    static inline Ref<TutorialsHandler> Instance;

    SceneEvent<> ActivateEvent;
    SceneEvent<> CompleteEvent;

    static bool IsActive();
    // The object of the active step (kept after the instance goes; none once it is destroyed).
    static SceneObject* ActiveTutorialObject();

    static void Activate(SceneObject* step);
    static void Complete();

    void Awake() override;
    void OnDestroy() override;

    // The active step's object is being destroyed: it can never complete.
    static void OnStepDestroyed(SceneObject* step);
};

// A level's binding point for the end of its tutorial; does nothing itself.
class TutorialLevel : public SceneComponent {
public:
    void Complete() {}
};
