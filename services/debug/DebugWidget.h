#pragma once
// The draggable handle of the debug panel: a tap opens the panel, a drag only moves the handle, and where
// it was dropped is kept in the preference store for the next run.
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

namespace OrvantisSDK {

class DebugWidget final : public SceneComponent,
                          public IPointerClickHandler,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler {
public:
    static constexpr const char* PositionXKey = "Orvantis.DebugWidgetPositionX";
    static constexpr const char* PositionYKey = "Orvantis.DebugWidgetPositionY";

    std::string DebugPanelTemplate = "OrvantisDebugPanel";
    Ref<RectTransform> DraggableRect;
    Vector2 DefaultPosition;
    bool IsDragging = false;

    void OnEnable() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
};

}  // namespace OrvantisSDK
