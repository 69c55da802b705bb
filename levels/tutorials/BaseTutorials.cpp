/*
 * Two camera lessons built from timed coroutines. A step starts a camera move or a fade and then
 * waits for a set duration, as the calls themselves are not awaited. The second lesson also stops
 * for a flag that OnGetBlueprints raises from outside the coroutine. Activating either one again
 * stops the running pass and starts from the beginning.
 */
#include "levels/tutorials/BaseTutorials.h"

#include "frame/ui/CanvasFader2.h"
#include "meta/base/IsoCameraMover.h"
#include "meta/base/MetaBaseModule.h"
#include "meta/base/ResearchRoom.h"

void UnlockObjectTutorial::OnEnable() {
    if (AutostartOnEnable) Activate();
}

void UnlockObjectTutorial::Activate() {
    StopAllRoutines();
    StartRoutine(PresentIE());
}

// With the default settings the events are 5 seconds apart: 0 delay, 1 for the pan, 1 zooming in,
// 2 staying, 1 zooming out.
Routine UnlockObjectTutorial::PresentIE() {
    StartEvent.Invoke();
    co_await Wait::Seconds(AfterStartDelay);
    IsoCameraMover* mover = CameraMover.Get();
    if (mover && ViewPoint) mover->MoveToPointSmooth(ViewPoint->position());
    co_await Wait::Seconds(1);
    // The reference is read afresh after the waits, because the mover may be destroyed meanwhile.
    if ((mover = CameraMover.Get())) mover->SetZoomSmooth(ZoomValue, ZoomTime);
    co_await Wait::Seconds(ZoomTime);
    co_await Wait::Seconds(ZoomedStayTime);
    if ((mover = CameraMover.Get())) mover->SetZoomSmooth(mover->ZoomMax, ZoomTime);
    co_await Wait::Seconds(ZoomTime);
    StopEvent.Invoke();
}

void UnlockResearchTutorial::Activate() {
    if (_routine) StopRoutine(_routine);
    _routine = StartRoutine(ResearchIE());
}

Routine UnlockResearchTutorial::ResearchIE() {
    // Cleared at the start, not just before the wait: blueprints collected during the earlier
    // steps still count.
    _blueprintsTaked = false;
    if (SlidesTutorial* s = Slides.Get()) s->SelectSlide(0);
    co_await Wait::Seconds(0.5f);
    if (IsoCameraMover* mover = CameraMover.Get(); mover && ViewPoint) mover->MoveToPointSmooth(ViewPoint->position());
    co_await Wait::Seconds(1);
    // Stays 0 without a locker, so the lesson goes on with no fade to wait for.
    float fade = 0;
    if (CanvasFader2* locker = AreaLocker.Get()) {
        locker->Fade(false);
        fade = locker->FadeTime;
    }
    co_await Wait::Seconds(fade);
    if (::ResearchRoom* room = ResearchRoom.Get())
        if (TimeItem* blueprints = room->Blueprints.Get()) blueprints->Count(10);
    if (MetaBaseModule* module = Module.Get()) module->Unlock();
    if (IsoCameraMover* mover = CameraMover.Get()) mover->SetZoomSmooth(30, 1);
    co_await Wait::Seconds(1);
    if (SlidesTutorial* s = Slides.Get()) s->NextSlide();
    // The slide points at the claim control, which shows with the unlocked room.
    co_await Wait::Until([this] { return _blueprintsTaked; });
    if (SlidesTutorial* s = Slides.Get()) s->NextSlide();
    co_await Wait::Seconds(2);
    if (IsoCameraMover* mover = CameraMover.Get()) mover->SetZoomSmooth(mover->ZoomMax, 1);
    co_await Wait::Seconds(1);
    if (SlidesTutorial* s = Slides.Get()) s->NextSlide();
}
