/*
 * Translates pointer callbacks and per-frame finger gestures into events, and listens to its own
 * move and scale events to drive the scroll. Other listeners can use the same events.
 */
#include "frame/ui/Map2DControl.h"

#include <cmath>

namespace Vorn::Map2DView {

void Map2DControl::Awake() {
    // Only a mask with all bits set is replaced; one set by hand stays.
    if (Touches.guiLayerMask == ~0) Touches.guiLayerMask = ~(1 << gameObject()->layer);
    MoveOffsetEvent.AddListener(this, [this](Vector2 d) {
        if (Scroll) Scroll->Move(d);
    });
    ScaleOffsetEvent.AddListener(this, [this](Vector2 p, float d) {
        if (Scroll) Scroll->Scale(p, d);
    });
}

void Map2DControl::Update() {
    auto fingers = Touches.GetFingers();
    float pinch = Gestures::GetPinchScale(fingers);
    // A pinch ratio of 1.1 is sent as a change of 0.1.
    if (std::fabs(pinch - 1) > 1e-5f) ScaleOffsetEvent.Invoke(Gestures::GetScreenCenter(fingers), pinch - 1);
    RotateEvent.Invoke(Gestures::GetTwistDegrees(fingers));
    if (fingers.size() > 1) _cancelClick = true;
}

void Map2DControl::OnPointerDown(PointerEventData&) { _cancelClick = false; }

void Map2DControl::OnDrag(PointerEventData& e) {
    _dragged = true;
    if (Gestures::fingers().size() <= 2) MoveOffsetEvent.Invoke(e.delta);
}

void Map2DControl::OnEndDrag(PointerEventData&) { _dragged = false; }

void Map2DControl::OnPointerClick(PointerEventData&) {
    // Ignoring a drag relies on the click arriving before OnEndDrag clears the flag.
    if (!_dragged && !_cancelClick) ClickEvent.Invoke();
}

}  // namespace Vorn::Map2DView
