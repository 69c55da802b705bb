/*
 * Drives the change from one screen to the next. Show requests close an open popup and reach
 * SwitchTo, which records history; going back pops that history instead. Both fill
 * _activeTransition in BeginTransition, then OpeningSteps prepares the screens, TransitionRoutine
 * animates them unless the change is immediate, and EndTransition puts both in their final state.
 * A new request first calls EndTransition, so a running change is completed rather than abandoned.
 */
#include "frame/ui/UIScreenController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Vorn::UISystem {

void UIScreenController::Awake() { Initialize(); }

void UIScreenController::OnEnable() {
    if (UIScreenView* v = _bufferedAction.Get()) {
        // Cleared before the call, so a buffered screen is shown for one enabling only.
        _bufferedAction.Reset();
        ShowView(v, false);
    }
}

void UIScreenController::OnDisable() {
    EndTransition();
    // The routine that clears this flag may not resume after disabling, and ShowInternal refuses
    // requests while it is set.
    _waitShowingAction = false;
}

void UIScreenController::ExternalInitialize() {
    if (ExternalInitializeActive) Initialize();
}

void UIScreenController::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (FindActiveViewOnStart && !ActiveView) {
        for (Transform* c : transform()->children()) {
            auto* v = c->gameObject()->GetComponent<UIScreenView>();
            if (v && c->gameObject()->activeSelf()) {
                ActiveView = v;
                break;
            }
        }
    }
    std::vector<Transform*> children = transform()->children();
    for (Transform* c : children) {
        auto* v = c->gameObject()->GetComponent<UIScreenView>();
        if (!v || v == ActiveView.Get()) continue;
        v->Init(this);
        SetActiveView(v, false, true);
    }
    // The initial screen comes last and without a transition: it goes on top and gets Showing and
    // Showed back to back.
    if (UIScreenView* a = ActiveView.Get()) {
        SetActiveView(a, true, true);
        a->Init(this);
        a->Showing();
        a->Showed();
    }
}

void UIScreenController::SetActiveView(UIScreenView* view, bool on, bool setLastSibling) {
    if (!view) return;
    Canvas* canvas = view->GetComponent<Canvas>();
    if (DisableType == DisableTypes::SetActive) {
        view->gameObject()->SetActive(on);
        // In this mode the object's own state decides visibility, so its canvas is kept enabled.
        if (canvas) canvas->SetEnabled(true);
    } else if (canvas) {
        canvas->SetEnabled(on);
    } else {
        view->gameObject()->SetActive(on);  // a screen without its canvas can only be switched off whole
    }
    if (on) {
        if (setLastSibling && gameObject()->activeInHierarchy()) view->transform()->SetAsLastSibling();
        // The screen may just have taken the last sibling place, which would cover the overlay.
        RaiseOverlay();
    }
}

void UIScreenController::SetLockInteraction(bool locked) {
    if (CanvasGroup* g = InteractionLocker.Get()) g->blocksRaycasts = !locked;
}

void UIScreenController::RaiseOverlay() {
    if (RectTransform* o = Overlay.Get()) o->transform()->SetAsLastSibling();
}

void UIScreenController::ShowView(UIScreenView* view, bool likeBack) {
    if (!view) return;
    ShowInternal(view, false, likeBack);
}

void UIScreenController::ShowViewImmediate(UIScreenView* view, bool likeBack) {
    if (!view) return;
    ShowImmediateInternal(view, likeBack);
}

void UIScreenController::HideView(UIScreenView* view, bool likeBack) {
    if (!view || view != ActiveView.Get()) return;
    ShowInternal(nullptr, false, likeBack);
}

void UIScreenController::ShowInternal(UIScreenView* next, bool forceImmediate, bool likeBack) {
    // While a popup's closing is awaited, further requests are dropped, not queued.
    if (_waitShowingAction) return;
    if (!gameObject()->activeInHierarchy() || forceImmediate) {
        ShowImmediateInternal(next, likeBack);
        return;
    }
    // The separate flag tells a request to show nothing from a screen that was destroyed
    // meanwhile; both leave the reference empty.
    StartRoutine(ShowRoutine(Ref<UIScreenView>(next), next != nullptr, likeBack));
}

Routine UIScreenController::ShowRoutine(Ref<UIScreenView> nextRef, bool hasNext, bool likeBack) {
    EndTransition();
    if (hasNext && !nextRef) co_return;  // the screen went away
    if (nextRef && nextRef.Get() == ActiveView.Get()) co_return;
    if (UIScreenView* active = ActiveView.Get(); active && active->ScreenType == ScreenTypes::Popup) {
        // An open popup has to close before the next screen comes. With WaitPopupHiding it
        // animates out while this flag holds off other requests; otherwise it closes at once.
        _waitShowingAction = active->WaitPopupHiding;
        if (_waitShowingAction) {
            BackInternal(false);
            co_await Wait::Until([this] { return !_activeTransition.Running && !_activeTransition.Action.IsRunning(); });
            _waitShowingAction = false;
        } else {
            BackInternal(true);
            _waitShowingAction = false;
        }
    }
    // Checked again because the screen may have been destroyed during the wait above.
    if (hasNext && !nextRef) co_return;
    SwitchTo(nextRef.Get(), likeBack, false);
}

void UIScreenController::ShowImmediateInternal(UIScreenView* next, bool likeBack) {
    EndTransition();
    if (next && next == ActiveView.Get()) return;
    if (UIScreenView* active = ActiveView.Get(); active && active->ScreenType == ScreenTypes::Popup) BackInternal(true);
    SwitchTo(next, likeBack, true);
}

void UIScreenController::SwitchTo(UIScreenView* next, bool likeBack, bool immediate) {
    UIScreenView* previous = ActiveView.Get();
    ActiveView = next;
    // Records the screen being left unless it is already on top: going from A to B to C gives A,
    // then A and B.
    if (TransitionsStoryEnable && previous && (TransitionsStory.empty() || TransitionsStory.back().Get() != previous))
        TransitionsStory.emplace_back(previous);
    BeginTransition(previous, next, likeBack, immediate);
}

void UIScreenController::BackInternal(bool forceImmediate) {
    const bool wasActive = gameObject()->activeInHierarchy();
    EndTransition();
    // Drops entries that were set but whose screen no longer exists, so going back skips them.
    std::erase_if(TransitionsStory, [](const Ref<UIScreenView>& r) { return r.IsSet() && !r; });
    if (TransitionsStory.empty() || !TransitionsStory.back() || TransitionsStory.back().Get() == ActiveView.Get()) return;
    UIScreenView* previous = ActiveView.Get();
    UIScreenView* target = TransitionsStory.back().Get();
    ActiveView = target;
    TransitionsStory.pop_back();
    // Animates only if the controller was active on entry and the caller didn't ask for an
    // immediate change.
    BeginTransition(previous, target, true, !(wasActive && !forceImmediate));
}

void UIScreenController::BeginTransition(UIScreenView* active, UIScreenView* next, bool isBack, bool immediate) {
    SetLockInteraction(true);
    _activeTransition = {};
    _activeTransition.ActiveView = active;
    _activeTransition.NextView = next;
    _activeTransition.IsPopup = next && next->ScreenType == ScreenTypes::Popup;
    _activeTransition.IsBack = isBack;
    _activeTransition.IsImmediate = immediate;
    // Both halves run within this call, with no routine; IsImmediate is what lets EndTransition
    // get past its idle check.
    if (immediate) {
        OpeningSteps();
        EndTransition();
        return;
    }
    // Each animated run gets its own number. A routine compares its copy before ending, so one
    // that outlived its transition can't end the next.
    const uint64_t serial = ++_serial;
    _activeTransition.Running = true;
    RoutineHandle h = StartRoutine(TransitionRoutine(serial));
    // The first segment may already have finished the transition; only a live one keeps its handle.
    if (_activeTransition.Running && _serial == serial) _activeTransition.Action = h;
}

void UIScreenController::OpeningSteps() {
    UIScreenView* leaving = _activeTransition.ActiveView.Get();
    UIScreenView* coming = _activeTransition.NextView.Get();
    const bool isBack = _activeTransition.IsBack;
    if (leaving) {
        if (_activeTransition.IsPopup && !isBack)
            leaving->CanvGroup()->blocksRaycasts = false;  // stays drawn under the popup
        else
            leaving->Hiding();
    }
    // The screen under a popup was never hidden, so coming back to it needs neither activation nor
    // Showing.
    const bool backFromPopup = isBack && leaving && leaving->ScreenType == ScreenTypes::Popup;
    if (!backFromPopup && coming) {
        SetActiveView(coming, true, !isBack);
        coming->Showing();
    }
    // Going back places the coming screen beneath the leaving one, which uncovers it as it
    // animates away: with the leaving one at index 3, the target is 2.
    if (isBack && coming) {
        if (leaving)
            coming->transform()->SetSiblingIndex(std::max(0, leaving->transform()->GetSiblingIndex() - 1));
        else
            coming->transform()->SetAsLastSibling();
    }
    RaiseOverlay();
}

Routine UIScreenController::TransitionRoutine(uint64_t serial) {
    UIScreenView* leaving = _activeTransition.ActiveView.Get();
    UIScreenView* coming = _activeTransition.NextView.Get();
    const bool isBack = _activeTransition.IsBack;
    // Going back uses the leaving screen's settings, going forward the coming one's. Hiding
    // forward has no driving screen, so the animation stays Immediate.
    UIScreenView* driving = isBack ? leaving : coming;
    float step = 100;
    AnimType anim = AnimType::Immediate;
    bool instant = false;
    if (driving) {
        const TransitionSettings& s = driving->GetTransitionSettings();
        anim = s.Animation;
        if (s.Duration > 0) {
            // Progress per second: a Duration of 0.25 gives 4, so a 0.05 s frame adds 0.2.
            step = 1.0f / s.Duration;
        } else {
            instant = true;  // a zero step ends in this frame whatever the smoothed frame time is
            if (s.Duration < 0) Log::Error("Transition Time can't be negative", coming ? coming->gameObject() : nullptr);
        }
    }
    OpeningSteps();
    if (anim == AnimType::Immediate) {
        co_await Wait::EndOfFrame();
        if (_serial == serial) EndTransition();
        co_return;
    }
    // Held as references because either screen may be destroyed between frames.
    Ref<UIScreenView> leavingRef(leaving), comingRef(coming);
    const bool crossFade = (coming && coming->GetTransitionSettings().CrossFade) ||
                           (leaving && leaving->GetTransitionSettings().CrossFade);
    float p = 0;
    while (true) {
        p = instant ? 1.0f : std::min(1.0f, p + Time::smoothDeltaTime() * step);
        // Forward, the coming screen runs from 0 to 1 and a cross-fade mirrors it on the leaving
        // one: at 0.25 that one gets 0.75. Going back, only the leaving screen runs, from 1 to 0.
        if (!isBack) {
            if (UIScreenView* c = comingRef.Get()) c->VisibleUpdateAnimation(p, 1);
            if (crossFade)
                if (UIScreenView* l = leavingRef.Get()) l->VisibleUpdateAnimation(1 - p, 0);
        } else if (UIScreenView* l = leavingRef.Get()) {
            l->VisibleUpdateAnimation(1 - p, -1);
        }
        if (p >= 1) break;
        co_await Wait::NextFrame();
    }
    if (_serial == serial) EndTransition();
}

void UIScreenController::EndTransition() {
    // Comes before the idle check, so input is freed even when there is nothing to end.
    SetLockInteraction(false);
    if (_activeTransition.Action.IsRunning()) {
        StopRoutine(_activeTransition.Action);
    } else if (!_activeTransition.Running && !_activeTransition.IsImmediate) {
        return;  // nothing is running
    }
    // Copied and cleared before the screen callbacks below, so a call from them back into the
    // controller doesn't end the same transition twice.
    TransitionData t = _activeTransition;
    _activeTransition = {};
    UIScreenView* leaving = t.ActiveView.Get();
    UIScreenView* coming = t.NextView.Get();
    if (leaving && !t.ActiveViewStayActive()) {
        leaving->VisibleUpdateAnimation(0, 0);
        SetActiveView(leaving, false, true);
        leaving->Hided();
    }
    if (coming) {
        // Sets the final pose outright, since the animation may have been cut short at any point.
        coming->VisibleUpdateAnimation(1, 0);
        SetActiveView(coming, true, true);
        // Under the popup this screen only lost its input, so it gets that back without a second
        // Showed.
        if (t.IsBack && leaving && leaving->ScreenType == ScreenTypes::Popup)
            coming->CanvGroup()->blocksRaycasts = true;
        else
            coming->Showed();
    }
    RaiseOverlay();
}

}  // namespace Vorn::UISystem
