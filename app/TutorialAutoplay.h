#pragma once
// The autoplay's finger for the tutorial steps: while a step shows, it taps where the step points (a
// pointer over a control, a hint's control, a slide's button) and holds every other tap; it says which
// steps showed, completed or failed. Step it once per frame before anything else of the menu.
#include <string>

#include "app/AutoplayFinger.h"
#include "platform/core/Object.h"

class TutorialAutoplay {
public:
    // True while a step shows (the caller taps nothing else this frame).
    bool Step();
    void Reset();

private:
    void Narrate();
    TapFinger _finger{5};
    int _frames = 0;
    bool _gaveUp = false;
    Ref<SceneObject> _step;
    std::string _stepId;
    long _moneyAtStart = 0, _goldAtStart = 0;  // the purse when the step showed
};
