#pragma once
// Gives the layout element on its object a preferred width of a share of Root's width, a frame after start.
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

class TextPreferredResizer : public SceneComponent {
public:
    Ref<RectTransform> Root;
    float SizeOfRoot = 0.612f;
    void Start() override { StartRoutine(ResizeIE()); }

private:
    Routine ResizeIE();
};
