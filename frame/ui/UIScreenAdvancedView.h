#pragma once
#include "frame/ui/UIScreenView.h"

namespace Vorn::UISystem {

// A screen that turns in about its axes instead of sliding and fading.
class UIScreenAdvancedView : public UIScreenView {
public:
    bool RotateX = false, RotateY = false, RotateZ = false;
    Vector3 Angles{270, 270, 270};
    void VisibleUpdateAnimation(float value, int direction) override;
};

}  // namespace Vorn::UISystem
