#pragma once
// Shows a sprite in an image and sizes the frame's aspect fitter to it.
#include "platform/ui/Ui.h"

class ImageAdaptorSprite : public SceneComponent {
public:
    Ref<Image> View;
    // The fitter gets longer side / shorter side, whatever the orientation.
    void SetSprite(Sprite* sprite);
};
