/*
 * Tries at most one waiting step a frame, in list order, while no step is active and Calm allows
 * it. The hint class keeps its own rectangle over a target.
 */
#include "levels/tutorials/TutorialStarter.h"

#include <algorithm>

#include "levels/tutorials/BasedPointerTutorial.h"
#include "levels/tutorials/TutorialsHandler.h"

void TutorialStarter::Update() {
    if (TutorialsHandler::IsActive() || (Calm && !Calm())) return;
    for (const Entry& e : Steps) {
        TutorialObject* step = e.Step.Get();
        if (!step || step->IsCompleted() || std::find(_started.begin(), _started.end(), step) != _started.end()) continue;
        if (e.When && !e.When()) continue;
        if (step->TryActivate()) _started.push_back(step);
        // Leaves even after a refusal, so a later entry cannot overtake the step that was due.
        return;
    }
}

void TutorialHint::Update() {
    if (RectTransform* target = Target.Get()) BasedPointerTutorial::Cover(GetComponent<RectTransform>(), target);
}
