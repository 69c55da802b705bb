#include "frame/ui/SelectableCollider.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"

void SelectableCollider::OnColliderPointerDown(const ColliderPointerEventData& e) {
    DownEvent.Invoke();
    _clickTime = _longPressTime = Time::time();
    _clickCanceled = false;
    _longPressTrigger = false;
    _pointerDown = true;
    _isDragging = false;
    _downPointerPos = e.position;
}

void SelectableCollider::OnColliderPointerDrag(const ColliderPointerEventData& e) {
    if (_isDragging) {
        DragEvent.Invoke();
        return;
    }
    // A fifth of an inch on this screen before the press counts as a drag.
    if (Vector2::Distance(e.position, _downPointerPos) > 0.2f * Screen::dpi()) _isDragging = true;
}

void SelectableCollider::OnColliderPointerEnter(const ColliderPointerEventData&) { EnterEvent.Invoke(); }

void SelectableCollider::OnColliderPointerOver(const ColliderPointerEventData&) {
    OverEvent.Invoke();
    if (_pointerDown && !_isDragging && !_longPressTrigger && Time::time() - _longPressTime > LongPressTime) {
        _longPressTrigger = true;
        LongPressEvent.Invoke();
    }
}

void SelectableCollider::OnColliderPointerExit(const ColliderPointerEventData&) {
    ExitEvent.Invoke();
    _clickCanceled = true;
}

void SelectableCollider::OnColliderPointerUp(const ColliderPointerEventData&) {
    UpEvent.Invoke();
    // A drag within the collider still clicks; only leaving it or holding too long does not.
    if (Time::time() - _clickTime < ClickMaxTime && !_clickCanceled) ClickEvent.Invoke();
    _pointerDown = false;
}
