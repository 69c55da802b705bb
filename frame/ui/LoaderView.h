#pragma once
// A spinner: a radially filled image that fills clockwise while turning, then empties the other way.
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

class LoaderView : public SceneComponent {
public:
    float Speed = 0.8f;  // fills per second
    Ref<Image> Loader;
    void OnEnable() override;

private:
    Routine SpinIE();
};
