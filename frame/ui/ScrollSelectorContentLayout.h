#pragma once
#include "platform/ui/Ui.h"

// Spaces the carousel's items along x.
class ScrollSelectorContentLayout : public SceneComponent {
public:
    bool UseCustomSpacing = false;
    float CustomSpacing = -1;
    bool AddItemsWidth = false;
    void CalculateSpacing();

private:
    float _spacing = 0;
};
