#pragma once
// Turns the pointer hooks of a HUD control into scene events, so a scene can bind a control's down, up and
// drag to the handlers of the player's controls. Each finger is its own pointer, so two controls held at
// once each get their own events.
#include "platform/core/Events.h"
#include "platform/ui/Ui.h"

class PointerEventsRelay : public SceneComponent,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    SceneEvent<PointerEventData&> Down, Up, BeginDrag, Drag, EndDrag;

    void OnPointerDown(PointerEventData& e) override { Down.Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { Up.Invoke(e); }
    void OnBeginDrag(PointerEventData& e) override { BeginDrag.Invoke(e); }
    void OnDrag(PointerEventData& e) override { Drag.Invoke(e); }
    void OnEndDrag(PointerEventData& e) override { EndDrag.Invoke(e); }
};
