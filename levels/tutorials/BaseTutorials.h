#pragma once
// The home base's lessons: the camera shows a newly unlocked object (pan, zoom in, stay, zoom out), and
// the research room is opened for the player with its first blueprints, which he collects himself.
#include "levels/tutorials/SlidesTutorial.h"
#include "platform/core/Routine.h"

class IsoCameraMover;
class CanvasFader2;
class MetaBaseModule;
class ResearchRoom;

class UnlockObjectTutorial : public SceneComponent {
public:
    Ref<IsoCameraMover> CameraMover;
    Ref<Transform> ViewPoint;
    bool AutostartOnEnable = true;
    float AfterStartDelay = 0;
    float ZoomValue = 30;
    float ZoomTime = 1;
    float ZoomedStayTime = 2;
    SceneEvent<> StartEvent, StopEvent;

    void Activate();
    void OnEnable() override;

private:
    Routine PresentIE();
};

class UnlockResearchTutorial : public SceneComponent {
public:
    Ref<CanvasFader2> AreaLocker;
    Ref<IsoCameraMover> CameraMover;
    Ref<Transform> ViewPoint;
    Ref<MetaBaseModule> Module;
    Ref<::ResearchRoom> ResearchRoom;
    Ref<SlidesTutorial> Slides;

    void Activate();
    // Bound to the collection of the research room's blueprints.
    void OnGetBlueprints() { _blueprintsTaked = true; }
    bool BlueprintsTaken() const { return _blueprintsTaked; }

    void Start() override { Activate(); }

private:
    Routine ResearchIE();
    RoutineHandle _routine;
    bool _blueprintsTaked = false;
};

// The slides of the base's upgrade lesson; the slide that sends the player to play is PlaySlideIndex.
class UpgradeBaseTutorial : public SceneComponent {
public:
    Ref<SlidesTutorial> Slides;
    int PlaySlideIndex = 4;
};
