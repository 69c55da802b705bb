#pragma once
// Shows a picture in a raw image and sizes the frame's aspect fitter to it.
#include "platform/ui/Ui.h"

class ImageAdaptor : public SceneComponent {
public:
    Ref<RawImage> View;
    // The fitter gets shorter side / longer side, whatever the orientation.
    void SetImage(Texture* texture);
};
