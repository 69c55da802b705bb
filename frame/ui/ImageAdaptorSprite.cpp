/*
 * Puts the sprite in the view, or disables the view when there is none.
 */
#include "frame/ui/ImageAdaptorSprite.h"

#include <algorithm>

void ImageAdaptorSprite::SetSprite(Sprite* sprite) {
    if (!View) return;
    View->SetEnabled(sprite != nullptr);
    View->sprite = sprite;
    if (!sprite) return;
    if (auto* fitter = View->GetComponent<AspectRatioFitter>()) {
        float lo = std::min(sprite->width, sprite->height), hi = std::max(sprite->width, sprite->height);
        // A 200 by 100 sprite gives 2, as does 100 by 200.
        if (lo > 0) fitter->aspectRatio = hi / lo;
    }
}
