/*
 * Restores the handle's position when it is enabled, moves it by each drag delta and stores the
 * result when the drag ends. The drag callbacks hold IsDragging up for the length of the gesture,
 * and the click handler reads it to tell a tap from a drag. With no rect assigned, nothing is
 * moved or stored.
 */
#include "services/debug/DebugWidget.h"

#ifdef RIDGELINE_DEV_TOOLS
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

void DebugWidget::OnEnable() {
    RectTransform* rect = DraggableRect.Get();
    if (!rect) return;
    // Both keys must be present; with just one stored, the default position is used for both axes.
    if (PreferenceStore::HasKey(PositionXKey) && PreferenceStore::HasKey(PositionYKey))
        rect->SetAnchoredPosition({PreferenceStore::GetFloat(PositionXKey), PreferenceStore::GetFloat(PositionYKey)});
    else
        rect->SetAnchoredPosition(DefaultPosition);
}

void DebugWidget::OnPointerClick(PointerEventData&) {
    // This drops the click that ends a drag only if it arrives before OnEndDrag lowers the flag.
    if (IsDragging) return;
    // The panel lives with the facade, on top of every scene.
    Orvantis* facade = Orvantis::Instance();
    if (!Instantiate(DebugPanelTemplate, facade ? facade->transform() : nullptr))
        Orvantis::LogError("Debug panel template " + DebugPanelTemplate + " is missing");
}

void DebugWidget::OnBeginDrag(PointerEventData&) { IsDragging = true; }

void DebugWidget::OnDrag(PointerEventData& e) {
    IsDragging = true;
    if (RectTransform* rect = DraggableRect.Get()) rect->SetAnchoredPosition(rect->anchoredPosition() + e.delta);
}

void DebugWidget::OnEndDrag(PointerEventData&) {
    IsDragging = false;
    RectTransform* rect = DraggableRect.Get();
    if (!rect) return;
    PreferenceStore::SetFloat(PositionXKey, rect->anchoredPosition().x);
    PreferenceStore::SetFloat(PositionYKey, rect->anchoredPosition().y);
}

}  // namespace OrvantisSDK
#endif
