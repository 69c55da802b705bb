/*
 * Holds a view's state, its cached components and its transition settings, and splits its methods
 * into requests and callbacks. Requests such as Show go out to the controller; callbacks such as
 * Showing change the view itself. Subclasses can extend a transition through the empty On hooks or
 * replace the three animation methods.
 */
#pragma once
// One screen of a screen stack: a direct child of its controller with a canvas, a group and a rect.
#include "frame/ui/IViewEvents.h"
#include "frame/ui/TransitionSettings.h"
#include "platform/core/Events.h"
#include "platform/ui/Ui.h"

namespace Vorn::UISystem {

class UIScreenController;

enum class ScreenTypes { Normal = 0, Popup = 1 };
enum class VisibleStateType { None = 0, Showing = 1, Showed = 2, Hidind = 3, Hided = 4 };

class UIScreenView : public SceneComponent, public IViewEvents {
public:
    SceneEvent<> ShowingEvent, ShowedEvent, HidingEvent, HidedEvent;
    ScreenTypes ScreenType = ScreenTypes::Normal;
    bool WaitPopupHiding = false;

    void Show() { Show(false); }
    void Show(bool likeBack);
    void Hide(bool likeBack);
    void ShowImmediate(bool likeBack);
    void ShowToggle(bool value);
    void Back();
    void SetOpacityValue(float value);
    void Init(UIScreenController* controller);
    bool TryExternalInit();

    UIScreenController* Root();
    void SetRoot(UIScreenController* controller);
    RectTransform* Rect();
    CanvasGroup* CanvGroup();
    IViewEvents* ViewEvents() { return this; }
    VisibleStateType VisibleState() const { return _visibleState; }
    // Sets the state alone: no event is raised, and raycasts and animation are left as they are.
    void SetVisibleState(VisibleStateType s) { _visibleState = s; }
    // A settings asset wins over the view's own settings, so SetTransitionSettings changes nothing
    // visible while an asset is assigned.
    const TransitionSettings& GetTransitionSettings() const;
    void SetTransitionSettings(const TransitionSettings& s) { _transitionSettings = s; }
    void SetTransitionSettingsSO(TransitionSettingsSO* so) { _transitionSettingsSO = so; }
    bool Inited() const { return _inited; }
    // Holds the real rest position only after Init has run.
    Vector3 RestPosition() const { return _anchoredPositionOriginal; }

    // An override that does not call the base version loses the state change, the event, the hook
    // and the animation step.
    void Showing() override;
    void Showed() override;
    void Hiding() override;
    void Hided() override;
    virtual void OnShowing() {}
    virtual void OnShowed() {}
    virtual void OnHiding() {}
    virtual void OnHided() {}
    virtual void VisibleBeginAnimation();
    // Value runs from 0, away, to 1, at rest. A positive direction uses the curve as it is, a
    // negative one mirrors it.
    virtual void VisibleUpdateAnimation(float value, int direction);
    virtual void VisibleEndAnimation();

protected:
    Ref<UIScreenController> _root;
    Ref<RectTransform> _rect;
    Ref<CanvasGroup> _canvasGroup;
    VisibleStateType _visibleState = VisibleStateType::None;
    Vector3 _anchoredPositionOriginal;
    TransitionSettings _transitionSettings;
    Ref<TransitionSettingsSO> _transitionSettingsSO;
    // Worked out again at the beginning of each show or hide.
    Vector3 _startAnimationPosition;
    bool _inited = false;
};

}  // namespace Vorn::UISystem
