/*
 * Waits a frame, then rebuilds its own rect before updating all canvases.
 */
#include "frame/ui/RebuildUILayoutsOnEnable.h"

Routine RebuildUILayoutsOnEnable::RebuildIE() {
    co_await Wait::NextFrame();
    if (RectTransform* r = _rect.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(r);
    Canvas::ForceUpdateCanvases();
}
