#pragma once
// A deal that runs against network time: its countdown starts the first time it is activated with a
// current clock and is kept across runs; its popup is queued with the offer hub, and once the player has
// closed it without taking the deal an open button (with the time left) stays in the menu until the deal
// is taken or runs out.
#include <cstdint>
#include <string>

#include "frame/NetworkClock.h"
#include "meta/offers/OfferInterface.h"
#include "meta/offers/OfferDialog.h"
#include "meta/offers/TimeOfferOpenButton.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class ObjectTemplate;

class TimeOfferController : public SceneComponent, public ISpecialOffer {
public:
    std::string Key = "TimeOffer";
    Ref<NetworkClock> Clock;
    int64_t Duration = 30;  // seconds from the first activation
    bool InfinityDuration = false;
    bool ShowPopupEverySession = false;
    // When the clock answers without network time (the device's own clock) and the deal's countdown has
    // never started, the deal is still offered, without a countdown and with no end time stored; the
    // countdown starts at the first network time. Off, the deal waits for network time however long.
    bool OfferWithoutNetworkTime = false;
    const ObjectTemplate* Popup = nullptr;
    const ObjectTemplate* OpenButtonTemplate = nullptr;

    // "SpecialOffer_" + Key; the stored keys add "_ClosedFromUser", "_EndTime" and "_Taken".
    std::string GetKey() const override { return "SpecialOffer_" + Key; }
    bool IsShowEnd() const override { return _showEnd; }
    void SetIsShowEnd(bool value) override { _showEnd = value; }
    void Call() override;

    bool Active() const { return _active; }
    void TryActive();
    void TryDeactive();
    void TryCancel();
    bool IsAvailable() const;
    void OnOfferResult(SpecialOfferDialog::ResponseTypes answer);
    // The open button's click: queues the popup again unless another offer is showing.
    void ShowFromOpenButton();
    void ResetAll();
    virtual bool OnIsAvailable() { return true; }

    // "EXPIRED" at zero, else whole hours (past 24 too) and ":mm:ss"; the short form stops at ":mm".
    static std::string GetTimeLeftString(int64_t current, int64_t end);
    static std::string GetTimeLeftShortString(int64_t current, int64_t end);

    const std::string& TimeLeftString() const { return _timeLeftString; }
    int64_t EndTime() const;
    bool ClosedFromUser() const;
    bool Taken() const;
    // Offered without network time (see OfferWithoutNetworkTime), until the clock has one.
    bool WithoutNetworkTime() const { return _withoutNetworkTime; }
    TimeOfferOpenButton* OpenButton() const { return _openButton.Get(); }
    SpecialOfferDialog* PopupDialog() const { return _popup.Get(); }

    void Update() override;
    void OnDestroy() override;

private:
    Routine ActivateIE();
    void Listen();
    void StopListening();
    void UpdateViews();
    void Queue();
    // The clock has answered, and not with network time.
    bool ClockWithoutNetworkTime() const;
    // The first network time after an offer made without it: the countdown starts.
    void NetworkTimeCame();
    bool _active = false;
    bool _withoutNetworkTime = false;
    bool _showEnd = false;
    Ref<TimeOfferOpenButton> _openButton;
    Ref<SpecialOfferDialog> _popup;
    std::string _timeLeftString = "-";
    Ref<NetworkClock> _listened;
    ListenerToken _tick = 0, _actual = 0, _smooth = 0;
    RoutineHandle _routine;
};
