/*
 * Waits one frame, then sets the layout element's preferred width from Root.
 */
#include "frame/ui/TextPreferredResizer.h"

Routine TextPreferredResizer::ResizeIE() {
    co_await Wait::NextFrame();
    LayoutElement* element = GetComponent<LayoutElement>();
    if (element && Root) element->SetPreferredWidth(Root->rect().width * SizeOfRoot);
}
