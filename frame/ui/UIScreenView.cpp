/*
 * Carries a screen's requests to its controller and runs the view's side of each transition. Show,
 * Hide and Back first make sure the view is initialized, then go to the root controller, which is
 * looked up on demand. The transition callbacks set the state, raise the event, call the subclass
 * hook and then prepare or finish the animation, in that order. Init must come before the first
 * transition, because it records the rest position that motion returns to.
 */
#include "frame/ui/UIScreenView.h"

#include "frame/ui/UIScreenAdvancedView.h"
#include "frame/ui/UIScreenController.h"
#include "platform/core/Log.h"

namespace Vorn::UISystem {

UIScreenController* UIScreenView::Root() {
    // The search starts at the parent, so a controller on the view's own object is not found this
    // way. A miss is not remembered: the next call searches again.
    if (!_root) {
        SceneObject* parent = gameObject()->ParentObject();
        if (parent) _root = parent->GetComponentInParent<UIScreenController>(true);
    }
    return _root.Get();
}
void UIScreenView::SetRoot(UIScreenController* controller) { _root = controller; }

RectTransform* UIScreenView::Rect() {
    if (!_rect) _rect = RectTransform::Ensure(gameObject());
    return _rect.Get();
}
CanvasGroup* UIScreenView::CanvGroup() {
    if (!_canvasGroup) {
        CanvasGroup* g = GetComponent<CanvasGroup>();
        _canvasGroup = g ? g : gameObject()->AddComponent<CanvasGroup>();
    }
    return _canvasGroup.Get();
}

const TransitionSettings& UIScreenView::GetTransitionSettings() const {
    if (_transitionSettingsSO) return _transitionSettingsSO->Settings;
    return _transitionSettings;
}

bool UIScreenView::TryExternalInit() {
    if (_inited) return true;
    UIScreenController* root = Root();
    // An uninitialized view can still be used if its root allows external initialization, which is
    // run here on demand. Otherwise the error is logged and the caller drops its request.
    if (root && root->ExternalInitializeActive) {
        root->ExternalInitialize();
        return true;
    }
    Log::Error("Not initialized", gameObject());
    return false;
}

void UIScreenView::Show(bool likeBack) {
    if (!TryExternalInit()) return;
    if (auto* r = Root()) r->ShowView(this, likeBack);
}
void UIScreenView::Hide(bool likeBack) {
    if (!TryExternalInit()) return;
    if (auto* r = Root()) r->HideView(this, likeBack);
}
void UIScreenView::ShowImmediate(bool likeBack) {
    if (!TryExternalInit()) return;
    if (auto* r = Root()) r->ShowViewImmediate(this, false);
}
void UIScreenView::ShowToggle(bool value) {
    if (value)
        Show(false);
    else
        Hide(true);
}
void UIScreenView::Back() {
    if (!TryExternalInit()) return;
    if (auto* r = Root()) r->Back();
}
void UIScreenView::SetOpacityValue(float value) { CanvGroup()->alpha = value; }

void UIScreenView::Init(UIScreenController* controller) {
    // Only the first call counts. Reading the position again later could take a point in the
    // middle of an animation for the rest position.
    if (_inited) return;
    _inited = true;
    _root = controller;
    Vector2 a = Rect()->anchoredPosition();
    _anchoredPositionOriginal = {a.x, a.y, 0};
}

void UIScreenView::Showing() {
    _visibleState = VisibleStateType::Showing;
    // The view takes no clicks while it moves; Showed turns them back on, and after hiding they
    // stay off.
    CanvGroup()->blocksRaycasts = false;
    ShowingEvent.Invoke();
    OnShowing();
    VisibleBeginAnimation();
}
void UIScreenView::Showed() {
    _visibleState = VisibleStateType::Showed;
    CanvGroup()->blocksRaycasts = true;
    ShowedEvent.Invoke();
    OnShowed();
    VisibleEndAnimation();
}
void UIScreenView::Hiding() {
    _visibleState = VisibleStateType::Hidind;
    CanvGroup()->blocksRaycasts = false;
    HidingEvent.Invoke();
    OnHiding();
    VisibleBeginAnimation();
}
void UIScreenView::Hided() {
    _visibleState = VisibleStateType::Hided;
    HidedEvent.Invoke();
    OnHided();
    VisibleEndAnimation();
}

void UIScreenView::VisibleBeginAnimation() {
    Vector2 a = Rect()->anchoredPosition();
    Vector2 size = Rect()->rect().size();
    // The start point lies one full view size away on the chosen side. With Left, a width of 800
    // and x at 0, it is x = -800.
    switch (GetTransitionSettings().Side) {
        case SideType::Left: a.x -= size.x; break;
        case SideType::Right: a.x += size.x; break;
        case SideType::Top: a.y += size.y; break;
        case SideType::Down: a.y -= size.y; break;
    }
    _startAnimationPosition = {a.x, a.y, 0};
}

void UIScreenView::VisibleUpdateAnimation(float value, int direction) {
    const TransitionSettings& s = GetTransitionSettings();
    // Hiding plays the curve mirrored. If the curve gives 0.1 at 0.25, showing at 0.25 yields 0.1
    // and hiding at 0.75 yields 1 - 0.1 = 0.9. Direction 0 or a curve with fewer than two keys
    // leaves the value linear.
    if (s.Curve.length() > 1 && direction != 0)
        value = direction > 0 ? s.Curve.Evaluate(value) : 1 - s.Curve.Evaluate(1 - value);
    if (HasFlag(s.Animation, AnimType::Motion)) {
        // Value 0 is the start point and 1 is rest: from -800 to 0, a value of 0.25 gives -600.
        // The clamp keeps an overshooting curve from carrying the rect past either end.
        float t = Mathf::Clamp01(value);
        Vector2 start{_startAnimationPosition.x, _startAnimationPosition.y};
        Vector2 rest{_anchoredPositionOriginal.x, _anchoredPositionOriginal.y};
        Rect()->SetAnchoredPosition(start + (rest - start) * t);
    }
    if (HasFlag(s.Animation, AnimType::Fade)) CanvGroup()->alpha = value;
}

void UIScreenView::VisibleEndAnimation() {
    // This also runs after hiding, so the next transition measures its start point from the rest
    // position and not from where the last one stopped.
    Rect()->SetAnchoredPosition({_anchoredPositionOriginal.x, _anchoredPositionOriginal.y});
    CanvGroup()->alpha = 1;
}

void UIScreenAdvancedView::VisibleUpdateAnimation(float value, int direction) {
    if (direction == 0) {
        Rect()->transform()->SetLocalRotation(Quaternion::identity());
        return;
    }
    value = Mathf::Clamp01(value);
    // An enabled axis turns from its angle to 0 as the value goes from 0 to 1: 90 degrees at 0.25
    // gives 67.5. A disabled axis is held at 0.
    auto axis = [&](bool on, float angle) { return on ? angle + value * (0 - angle) : 0.0f; };
    Rect()->transform()->SetLocalEulerAngles({axis(RotateX, Angles.x), axis(RotateY, Angles.y), axis(RotateZ, Angles.z)});
}

}  // namespace Vorn::UISystem
