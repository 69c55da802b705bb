#pragma once
// Puts a scroll view back to a set position each time it is enabled (1 is the top or the right end).
#include "platform/ui/Ui.h"

class ScrollRectResetter : public SceneComponent {
public:
    Ref<ScrollRect> ScrollRectView;
    bool ResetVertical = true;
    float VerticalValue = 1;
    bool ResetHorizontal = true;
    float HorizontalValue = 1;
    void OnEnable() override {
        if (!ScrollRectView) return;
        if (ResetVertical) ScrollRectView->SetVerticalNormalizedPosition(VerticalValue);
        if (ResetHorizontal) ScrollRectView->SetHorizontalNormalizedPosition(HorizontalValue);
    }
};
