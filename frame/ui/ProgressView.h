/*
 * The setters only store numbers, with no clamping and no ordering of the two ends. SetValue
 * writes RightValue, so a caller with a single value moves the right end.
 */
#pragma once
#include "platform/ui/Ui.h"

// A bar between two values on a track.
class ProgressView : public SceneComponent {
public:
    RectTransform* Content = nullptr;
    RectTransform* Bar = nullptr;
    float LeftSideOffset = 0, RightSideOffset = 0;
    float LeftValue = 0, RightValue = 0;
    float Min = 0, Max = 1;
    void SetRange(float min, float max) { Min = min, Max = max; }
    void SetLeftValue(float v) { LeftValue = v; }
    void SetValue(float v) { RightValue = v; }
    void Update() override;
};
