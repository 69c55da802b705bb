/*
 * Turns control presses, video events and the closing of the popup into settled answers.
 * SendResponse marks the answer as pending, replies to the popup and shows the confirmation view;
 * the view's end event, a time limit or the popup's closing then leads to Settle, which raises the
 * events and hides the popup. _inFlight covers the time between sending and settling, and _settled
 * blocks further answers until the popup shows again or a failure leaves it open.
 */
#include "meta/offers/OfferDialog.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/RewardedVideoController.h"

SpecialOfferDialog* SpecialOfferDialog::Of(DialogPopup* popup) {
    if (!popup) return nullptr;
    if (auto* d = popup->GetComponent<SpecialOfferDialog>()) return d;
    return popup->GetComponentInChildren<SpecialOfferDialog>(true);
}

SpecialOfferDialog* SpecialOfferDialog::Build(const ObjectTemplate* popupTemplate, const std::string& offerKey,
                                              const SceneComponent& owner, DialogPopup*& popup) {
    popup = nullptr;
    if (!DialogPopup::TryBuild(popupTemplate, popup)) return nullptr;
    SpecialOfferDialog* dialog = Of(popup);
    if (!dialog) {
        Log::Error(fmt::format("Offer popup of '{0}' carries no SpecialOfferDialog", offerKey), owner.gameObject());
        ::Destroy(popup->gameObject());
        // The caller must not be left holding a pointer to the destroyed popup.
        popup = nullptr;
    }
    return dialog;
}

void SpecialOfferDialog::Awake() {
    if (DialogPopup* popup = OwnerPopup.Get()) {
        popup->ResultEvent.AddListener(this, [this](int r) { _subResponse = r; });
        if (auto* view = popup->PopupView.Get()) {
            // A new showing waits for a new answer.
            view->ShowingEvent.AddListener(this, [this] {
                if (_inFlight) return;
                _settled = false;
            });
            view->HidedEvent.AddListener(this, [this] { OnPopupClosed(); });
        }
    }
    // An end event counts just for the answer being confirmed; the end of the other view, or one
    // after settling, is ignored.
    if (auto* n = SuccessfulNotification.Get()) n->EndEvent.AddListener(this, [this] {
        if (_inFlight && _pending == ResponseTypes::Success) Settle(ResponseTypes::Success);
    });
    if (auto* n = FailureNotification.Get()) n->EndEvent.AddListener(this, [this] {
        if (_inFlight && _pending == ResponseTypes::Failure) Settle(ResponseTypes::Failure);
    });
}

void SpecialOfferDialog::SendResponse(int typeIndex) {
    if (typeIndex < -1 || typeIndex > 1) return;
    SendResponse(static_cast<ResponseTypes>(typeIndex));
}

void SpecialOfferDialog::SendResponse(ResponseTypes answer) {
    if (_inFlight || _settled) return;  // one answer per showing
    DialogPopup* popup = OwnerPopup.Get();
    switch (answer) {
        case ResponseTypes::Success:
        case ResponseTypes::Failure: {
            // Set before Reply and Show, so that a popup closing during either settles this answer
            // and not a cancel.
            _inFlight = true;
            _pending = answer;
            if (popup) popup->Reply(answer == ResponseTypes::Success ? 1 : 0);
            SuccessfulActionView* view =
                (answer == ResponseTypes::Success ? SuccessfulNotification : FailureNotification).Get();
            // With no view, or on an inactive object, there is no confirmation to wait for, so the
            // answer settles here.
            if (!view || !gameObject()->activeInHierarchy()) {
                Settle(answer);
                return;
            }
            view->Show();
            // Show may already have led to Settle; then there is nothing left to wait for.
            if (_inFlight) _wait = StartRoutine(WaitNotificationIE(view, answer));
            return;
        }
        case ResponseTypes::Cancel:
            _pending = answer;
            _inFlight = true;
            if (popup) popup->Reply(-1);
            Settle(ResponseTypes::Cancel);
            return;
    }
}

// The confirmation's own end settles the answer; this is the way out when it never comes (the view was
// switched off, or time stands still).
Routine SpecialOfferDialog::WaitNotificationIE(SuccessfulActionView* view, ResponseTypes answer) {
    Ref<SuccessfulActionView> ref(view);
    // Two seconds beyond the view's own timings: 0.3, 0.5 and 1.2 give a limit of 4 s.
    const float limit = view->ShowTime + view->MarkTime + view->StayDelay + 2.0f;
    const float start = Time::unscaledTime();
    // Holds the handle and not the raw pointer, because the view may be destroyed during the wait.
    auto done = [this, ref, limit, start] {
        return !_inFlight || !ref || !ref->gameObject()->activeInHierarchy() || Time::unscaledTime() - start >= limit;
    };
    co_await Wait::Until(done);
    if (_inFlight) Settle(answer);
}

void SpecialOfferDialog::Settle(ResponseTypes answer, bool hide) {
    if (_settled) return;
    // Set before the events are raised: a listener that closes the popup or sends another answer
    // would otherwise settle a second time.
    _settled = true;
    _inFlight = false;
    // A cancel raises FailureEvent too; ResultEvent is what tells it from a failure.
    if (answer == ResponseTypes::Success)
        SuccessEvent.Invoke();
    else
        FailureEvent.Invoke();
    ResultEvent.Invoke(answer);
    if (!hide) return;
    if (answer == ResponseTypes::Failure && DontHideAfterFail) {
        if (auto* n = FailureNotification.Get()) n->Hide();
        // The popup stays for another try.
        _settled = false;
        return;
    }
    if (DialogPopup* popup = OwnerPopup.Get()) popup->Hide();
}

void SpecialOfferDialog::OnPopupClosed() {
    if (_settled) return;
    // Closed with an answer still confirming: that answer stands. Closed without one: a decline.
    Settle(_inFlight ? _pending : ResponseTypes::Cancel, /*hide=*/false);
}

void SpecialOfferDialog::OnDestroy() {
    if (!_settled) Settle(_inFlight ? _pending : ResponseTypes::Cancel, /*hide=*/false);
}

void SpecialOfferDialog_VideoReward::Awake() {
    // The base must run as well: it hooks up the popup's closing and the ends of the
    // confirmations, without which a video's answer would settle by the time limit.
    SpecialOfferDialog::Awake();
    if (auto* video = RewardedVideoController.Get()) {
        video->EndVideoComplete.AddListener(this, [this] { SendResponse(ResponseTypes::Success); });
        video->EndVideoFailed.AddListener(this, [this] { SendResponse(ResponseTypes::Failure); });
    }
}
