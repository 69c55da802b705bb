#pragma once
#include "frame/ui/Map2DScroll.h"
#include "platform/ui/Gestures.h"

namespace Vorn::Map2DView {

// Turns drags, pinches and taps on the map into moves, zooms and clicks.
class Map2DControl : public SceneComponent,
                     public IPointerDownHandler,
                     public IPointerClickHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    Map2DScroll* Scroll = nullptr;
    SceneEvent<Vector2> MoveOffsetEvent;
    SceneEvent<Vector2, float> ScaleOffsetEvent;
    SceneEvent<float> RotateEvent;
    SceneEvent<> ClickEvent;
    // Fingers that started over other UI are ignored; the map's own layer is left out of the mask.
    FingerFilter Touches;

    void Awake() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    bool _dragged = false;
    bool _cancelClick = false;
};

}  // namespace Vorn::Map2DView
