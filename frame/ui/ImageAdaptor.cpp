/*
 * Puts the texture in the view, or disables the view when there is none.
 */
#include "frame/ui/ImageAdaptor.h"

#include <algorithm>

void ImageAdaptor::SetImage(Texture* texture) {
    if (!View) return;
    View->SetEnabled(texture != nullptr);
    View->SetTexture(texture);
    if (!texture) return;
    if (auto* fitter = View->GetComponent<AspectRatioFitter>()) {
        float lo = float(std::min(texture->width(), texture->height()));
        float hi = float(std::max(texture->width(), texture->height()));
        // A 200 by 100 texture gives 0.5, and so does 100 by 200.
        if (hi > 0) fitter->aspectRatio = lo / hi;
    }
}
