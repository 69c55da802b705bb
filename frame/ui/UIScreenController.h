/*
 * Declares the controller, the record of the change in progress and the ways to switch a screen
 * off. The public show, hide and back calls lead to ShowInternal, ShowImmediateInternal or
 * BackInternal, which share ActiveView, TransitionsStory and _activeTransition. ActiveView already
 * names the coming screen while the change still runs.
 */
#pragma once
// Shows one screen of its children at a time, animates the changes, keeps a back history, opens popup
// screens over the current one and blocks input on its group while a transition runs.
#include <vector>

#include "frame/ui/UIScreenView.h"
#include "platform/core/Routine.h"

namespace Vorn::UISystem {

// With DisableCanvas, a screen that has no canvas is still switched off as a whole object.
enum class DisableTypes { SetActive = 0, DisableCanvas = 1 };

struct TransitionData {
    RoutineHandle Action;
    bool IsImmediate = false;
    Ref<UIScreenView> ActiveView;  // leaving
    Ref<UIScreenView> NextView;    // coming
    bool IsPopup = false;
    bool IsBack = false;
    bool Running = false;  // begun and not yet ended (the handle may not be recorded yet)
    // IsPopup describes the coming screen, so this holds only while a popup opens over the leaving
    // one.
    bool ActiveViewStayActive() const { return IsPopup && !IsBack; }
};

class UIScreenController : public SceneComponent {
public:
    // Screens to go back to, the latest at the end.
    std::vector<Ref<UIScreenView>> TransitionsStory;
    bool TransitionsStoryEnable = true;
    DisableTypes DisableType = DisableTypes::SetActive;
    Ref<UIScreenView> ActiveView;
    bool FindActiveViewOnStart = false;
    Ref<RectTransform> Overlay;
    Ref<CanvasGroup> InteractionLocker;
    // Gates ExternalInitialize only; Awake initializes regardless.
    bool ExternalInitializeActive = true;

    void ShowView(UIScreenView* view, bool likeBack);
    void ShowViewImmediate(UIScreenView* view, bool likeBack);
    void HideView(UIScreenView* view, bool likeBack);
    void HideInternal(bool likeBack) { ShowInternal(nullptr, false, likeBack); }
    void HideActiveView(bool likeBack) { ShowInternal(nullptr, false, likeBack); }
    void Back() { BackInternal(false); }
    void BackImmediate() { BackInternal(true); }
    void ExternalInitialize();
    // Also true while a show request waits for a popup to close.
    bool InTransition() const { return _activeTransition.Action.IsRunning() || _activeTransition.Running || _waitShowingAction; }
    bool Initialized() const { return _initialized; }
    // Takes effect at the next OnEnable; a later call replaces the stored screen.
    void BufferShow(UIScreenView* view) { _bufferedAction = view; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Initialize();
    void SetActiveView(UIScreenView* view, bool on, bool setLastSibling);
    void SetLockInteraction(bool locked);
    void RaiseOverlay();
    void ShowInternal(UIScreenView* next, bool forceImmediate, bool likeBack);
    void ShowImmediateInternal(UIScreenView* next, bool likeBack);
    void BackInternal(bool forceImmediate);
    void SwitchTo(UIScreenView* next, bool likeBack, bool immediate);
    void BeginTransition(UIScreenView* active, UIScreenView* next, bool isBack, bool immediate);
    void OpeningSteps();
    void EndTransition();
    Routine ShowRoutine(Ref<UIScreenView> next, bool hasNext, bool likeBack);
    Routine TransitionRoutine(uint64_t serial);

    TransitionData _activeTransition;
    bool _waitShowingAction = false;
    Ref<UIScreenView> _bufferedAction;
    bool _initialized = false;
    // Number of the latest animated transition; immediate ones leave it unchanged.
    uint64_t _serial = 0;
};

}  // namespace Vorn::UISystem
