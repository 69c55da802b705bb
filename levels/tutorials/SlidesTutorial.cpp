/*
 * Moves an index along a list of screens and shows the one it lands on, with every move ending in
 * SelectSlide.
 */
#include "levels/tutorials/SlidesTutorial.h"

#include "platform/core/Log.h"

void SlidesTutorial::SelectSlide(int index) {
    _slideIndex = index;
    if (index < 0 || index >= static_cast<int>(Slides.size())) {
        Log::Warning(fmt::format("Slide {0} of {1} does not exist", index, Slides.size()), gameObject());
        return;
    }
    if (auto* slide = Slides[static_cast<size_t>(index)].Get()) slide->Show();
}

void SlidesTutorial::NextSlide() {
    int index = _slideIndex + 1;
    const int last = static_cast<int>(Slides.size()) - 1;
    // With 3 slides, a step from index 2 gives 3: the index returns to 2, EndEvent fires and slide
    // 2 is shown again. With no slides the event still fires and SelectSlide just warns.
    if (index >= last + 1) {
        index = last < 0 ? 0 : last;
        _slideIndex = index;
        EndEvent.Invoke();
    }
    SelectSlide(index);
}

void SlidesTutorial::PrevSlide() { SelectSlide(_slideIndex - 1 < 0 ? 0 : _slideIndex - 1); }
