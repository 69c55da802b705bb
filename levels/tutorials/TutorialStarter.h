#pragma once
// Starts a scene's tutorial steps when the scene is calm: each frame, the first listed step that is not yet
// done, whose condition holds, is tried (a refusal is not remembered: it is tried again later). A step
// that began is not tried again on this visit.
#include <functional>
#include <vector>

#include "levels/tutorials/TutorialObject.h"
#include "platform/ui/Ui.h"

class TutorialStarter : public SceneComponent {
public:
    struct Entry {
        Ref<TutorialObject> Step;
        std::function<bool()> When;  // none: always
    };
    std::vector<Entry> Steps;
    // Holds every start while false (a popup is open, a screen is changing).
    std::function<bool()> Calm;

    void Update() override;

private:
    std::vector<const TutorialObject*> _started;
};

// A hint frame that follows a control the player is to press (the pointer of a slide); it takes no taps.
class TutorialHint : public SceneComponent {
public:
    Ref<RectTransform> Target;
    void Update() override;
};
