#pragma once
// The answer of an offer popup: success, failure or cancel. A success or failure plays its confirmation
// first and settles when it ends; a cancel settles at once. Each shown popup settles exactly one answer:
// one whose confirmation is cut short (or never ends) still settles, and a popup that closes or goes
// without an answer settles as a cancel, so whoever waits on the offer always hears back.
#include "frame/ui/DialogPopup.h"
#include "frame/ui/SuccessfulActionView.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

class RewardedVideoController;

class SpecialOfferDialog : public SceneComponent {
public:
    enum class ResponseTypes { Cancel = -1, Failure = 0, Success = 1 };

    Ref<DialogPopup> OwnerPopup;
    Ref<Text> TimeView;
    Ref<SuccessfulActionView> SuccessfulNotification;
    Ref<SuccessfulActionView> FailureNotification;
    SceneEvent<> SuccessEvent;
    SceneEvent<> FailureEvent;
    SceneEvent<ResponseTypes> ResultEvent;
    bool DontHideAfterFail = false;

    int SubResponse() const { return _subResponse; }
    // The dialog of a built popup: on the popup's object or under it.
    static SpecialOfferDialog* Of(DialogPopup* popup);
    // Builds the popup of the offer `offerKey` shown by `owner` and returns its dialog, `popup` set to the
    // built popup. A popup without a dialog is destroyed with an error naming the offer; nullptr when there is
    // nothing to show.
    static SpecialOfferDialog* Build(const ObjectTemplate* popupTemplate, const std::string& offerKey,
                                     const SceneComponent& owner, DialogPopup*& popup);

    // For controls: -1, 0 or 1; anything else does nothing.
    void SendResponse(int typeIndex);
    void SendCancel() { SendResponse(ResponseTypes::Cancel); }
    void SendSuccess() { SendResponse(ResponseTypes::Success); }
    void SendFailure() { SendResponse(ResponseTypes::Failure); }
    virtual void SendResponse(ResponseTypes answer);

    void Awake() override;
    void OnDestroy() override;

protected:
    void Settle(ResponseTypes answer, bool hide = true);

private:
    Routine WaitNotificationIE(SuccessfulActionView* view, ResponseTypes answer);
    void OnPopupClosed();
    int _subResponse = -1;
    bool _inFlight = false;  // an answer is playing its confirmation
    bool _settled = false;   // this showing has its answer
    ResponseTypes _pending = ResponseTypes::Cancel;
    RoutineHandle _wait;
};

// An offer answered by a rewarded video: watched to the end is a success, a failed video a failure.
class SpecialOfferDialog_VideoReward : public SpecialOfferDialog {
public:
    Ref<::RewardedVideoController> RewardedVideoController;
    void Awake() override;
};
