#pragma once
// A row of hint screens stepped through with next and back; the end of the row raises EndEvent (every time
// the player asks past the last one).
#include <vector>

#include "frame/ui/UIScreenView.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class SlidesTutorial : public SceneComponent {
public:
    std::vector<Ref<Vorn::UISystem::UIScreenView>> Slides;
    SceneEvent<> EndEvent;

    int SlideIndex() const { return _slideIndex; }
    void SelectSlide(int index);
    void NextSlide();
    void PrevSlide();

    void Start() override { SelectSlide(0); }

private:
    int _slideIndex = 0;
};
