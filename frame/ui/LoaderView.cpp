/*
 * Runs one routine from each enable that alternates a filling and an emptying phase, advancing
 * once per frame.
 */
#include "frame/ui/LoaderView.h"

#include "platform/core/Time.h"

void LoaderView::OnEnable() { StartRoutine(SpinIE()); }

Routine LoaderView::SpinIE() {
    // Routines stop with the object, so the loop lasts as long as it stays enabled.
    while (Loader) {
        float fill = 0;
        Loader->fillClockwise = true;
        // The image is tested again after each wait, as it may be gone by then.
        while (Loader && fill < 1) {
            fill = std::min(1.0f, fill + Time::deltaTime() * Speed);
            Loader->SetFillAmount(fill);
            Loader->transform()->SetLocalEulerAngles({0, 0, fill * -360.0f});
            co_await Wait::NextFrame();
        }
        if (!Loader) break;
        Loader->fillClockwise = false;
        while (Loader && fill > 0) {
            fill = std::max(0.0f, fill - Time::deltaTime() * Speed);
            Loader->SetFillAmount(fill);
            // At fill 1 this is 720 degrees and the filling phase ended at -360, both whole turns,
            // so the switch shows no jump.
            Loader->transform()->SetLocalEulerAngles({0, 0, fill * 720.0f});
            co_await Wait::NextFrame();
        }
        if (Speed <= 0) co_await Wait::NextFrame();
    }
}
