#pragma once
// Press, click, long press and drag on the collider of its object, from the engine's collider pointer hooks.
#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Pointer3D.h"

class SelectableCollider : public SceneComponent, public IColliderPointerHandler {
public:
    float ClickMaxTime = 1;  // a press shorter than this is a click
    SceneEvent<> ClickEvent;
    float LongPressTime = 2;
    SceneEvent<> LongPressEvent;
    SceneEvent<> DownEvent;
    SceneEvent<> UpEvent;
    SceneEvent<> EnterEvent;
    SceneEvent<> OverEvent;
    SceneEvent<> ExitEvent;
    SceneEvent<> DragEvent;

    bool isPointerDown() const { return _pointerDown; }
    bool isDragging() const { return _isDragging; }

    void OnColliderPointerDown(const ColliderPointerEventData& e) override;
    void OnColliderPointerUp(const ColliderPointerEventData& e) override;
    void OnColliderPointerDrag(const ColliderPointerEventData& e) override;
    void OnColliderPointerEnter(const ColliderPointerEventData& e) override;
    void OnColliderPointerOver(const ColliderPointerEventData& e) override;
    void OnColliderPointerExit(const ColliderPointerEventData& e) override;

private:
    float _clickTime = 0;
    bool _clickCanceled = false;  // the pointer left the collider
    float _longPressTime = 0;
    bool _longPressTrigger = false;
    bool _pointerDown = false;
    bool _isDragging = false;
    Vector2 _downPointerPos;
};
