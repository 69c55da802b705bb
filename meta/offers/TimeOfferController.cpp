/*
 * Runs a timed offer from activation to its answer. ActivateIE waits for a usable clock, fixes the
 * end time in the preference store once, and queues the offer; the hub then calls Call, which
 * shows the dialog. Success marks the deal taken and deactivates it, while any other answer marks
 * it closed, which makes UpdateViews put up an open button that can queue it again. Clock events
 * keep the countdown text current, and Update copies it to the button and the dialog.
 */
#include "meta/offers/TimeOfferController.h"

#include <algorithm>

#include "frame/GameConfig.h"
#include "frame/PreferenceStoreEx.h"
#include "meta/offers/OffersHub.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {
// Clamped at 0, so a passed end reads as expired and not as negative time.
int64_t Left(int64_t current, int64_t end) { return std::max<int64_t>(0, end - current); }
}  // namespace

// 3725 s left gives "1:02:05". Hours are not folded into days: 90000 s gives "25:00:00".
std::string TimeOfferController::GetTimeLeftString(int64_t current, int64_t end) {
    const int64_t left = Left(current, end);
    if (left == 0) return "EXPIRED";
    return fmt::format("{0}:{1:02}:{2:02}", left / 3600, (left / 60) % 60, left % 60);
}

// Seconds are cut off, not rounded: 3725 s gives "1:02", and the last 59 s read "0:00" before the
// text turns to "EXPIRED".
std::string TimeOfferController::GetTimeLeftShortString(int64_t current, int64_t end) {
    const int64_t left = Left(current, end);
    if (left == 0) return "EXPIRED";
    return fmt::format("{0}:{1:02}", left / 3600, (left / 60) % 60);
}

// -1 stands for a countdown that has not started; ResetAll writes the same value.
int64_t TimeOfferController::EndTime() const { return PreferenceStoreEx::GetLong(GetKey() + "_EndTime", -1); }
bool TimeOfferController::ClosedFromUser() const { return PreferenceStoreEx::GetBool(GetKey() + "_ClosedFromUser", false); }
bool TimeOfferController::Taken() const { return PreferenceStoreEx::GetBool(GetKey() + "_Taken", false); }

// A taken deal is refused before anything else, even one without a time limit. Otherwise a missing
// clock or end time means unavailable, and the end itself is excluded: with an end of 1000, 999
// passes and 1000 does not.
bool TimeOfferController::IsAvailable() const {
    if (Taken()) return false;
    if (InfinityDuration || _withoutNetworkTime) return true;
    const NetworkClock* clock = Clock.Get();
    const int64_t now = clock ? clock->CurrentTime() : -1;
    const int64_t end = EndTime();
    if (now <= 0 || end <= 0) return false;
    return now < end;
}

void TimeOfferController::TryActive() {
    // A deal taken is over for good: it waits for no clock and is never offered again.
    if (_active || Taken()) return;
    _routine = StartRoutine(ActivateIE());
}

Routine TimeOfferController::ActivateIE() {
    _active = true;
    if (!InfinityDuration) {
        if (!Clock) {
            Log::Error(fmt::format("Timed offer '{0}' has no network clock", GetKey()), gameObject());
            TryDeactive();
            co_return;
        }
        Listen();
        // Only a deal whose countdown never started goes without network time: one that did may be over.
        auto answered = [this] {
            return Clock && (Clock->IsActual() || (OfferWithoutNetworkTime && EndTime() < 0 && ClockWithoutNetworkTime()));
        };
        co_await Wait::Until(answered);
        if (!Clock) co_return;
        if (Clock->IsActual()) {
            // Written just once, so activating again does not extend the deal: with a Duration of
            // 3600 and a first network time of 5000 the end is 8600, and an activation at 7000
            // still finds 1600 s left.
            if (EndTime() < 0) PreferenceStoreEx::SetLong(GetKey() + "_EndTime", Clock->CurrentTime() + Duration);
            _timeLeftString = GetTimeLeftString(Clock->CurrentTime(), EndTime());
        } else {
            // The device's clock is not trusted with the deal's end: no end time is stored from it.
            _withoutNetworkTime = true;
            _timeLeftString = "-";
            Log::Warning(fmt::format("Timed offer '{0}': no network time; offered without its countdown", GetKey()), gameObject());
        }
    } else {
        _timeLeftString = "INFINITY";
    }
    if (!IsAvailable()) {
        TryDeactive();
        co_return;
    }
    const std::string k = GetKey();
    // The key in RuntimeData marks the popup as queued already. The first activation queues it
    // even after a decline; while the key stays, later ones queue it if the player has not closed
    // it.
    if (ShowPopupEverySession && !GameConfig::RuntimeData.contains(k)) {
        GameConfig::RuntimeData[k] = "";
        Queue();
    } else if (!ClosedFromUser()) {
        Queue();
    }
}

bool TimeOfferController::ClockWithoutNetworkTime() const {
    const NetworkClock* clock = Clock.Get();
    return clock && !clock->IsActual() && clock->CurrentTime() > 0;
}

// Ends the spell without network time, after which IsAvailable goes by the clock again. A
// countdown not yet started begins now, not when the offer was first shown.
void TimeOfferController::NetworkTimeCame() {
    if (!_withoutNetworkTime || !Clock || !Clock->IsActual()) return;
    _withoutNetworkTime = false;
    if (EndTime() < 0) PreferenceStoreEx::SetLong(GetKey() + "_EndTime", Clock->CurrentTime() + Duration);
    Log::Info(fmt::format("Timed offer '{0}': network time came; its countdown runs", GetKey()), gameObject());
}

void TimeOfferController::Queue() {
    // A flag left set by an earlier showing would make the hub count this one as ended right after
    // Call.
    _showEnd = false;
    SpecialOffersHub::AddOffer(this);
}

void TimeOfferController::Listen() {
    // Drops earlier listeners first, or a second call would leave two sets on the clock.
    StopListening();
    NetworkClock* clock = Clock.Get();
    if (!clock) return;
    // Remembers the clock listened to, so StopListening removes the listeners from that one even
    // if Clock has changed.
    _listened = clock;
    _tick = clock->TickEvent.AddListener(this, [this](bool online, int64_t time) {
        if (!online || time <= 0 || !Clock) return;
        NetworkTimeCame();
        _timeLeftString = GetTimeLeftString(Clock->CurrentTime(), EndTime());
    });
    _smooth = clock->SmoothTickEvent.AddListener(this, [this](int64_t time) {
        // Seconds counted from an offline answer are the device's clock: not shown.
        if (Clock && Clock->IsActual() && time > 0) _timeLeftString = GetTimeLeftString(Clock->SmoothTime(), EndTime());
    });
    _actual = clock->ActualEvent.AddListener(this, [this](bool actual) {
        if (!actual) _timeLeftString = "-";
    });
}

void TimeOfferController::StopListening() {
    if (NetworkClock* clock = _listened.Get()) {
        clock->TickEvent.RemoveListener(_tick);
        clock->SmoothTickEvent.RemoveListener(_smooth);
        clock->ActualEvent.RemoveListener(_actual);
    }
    _listened.Reset();
    _tick = _smooth = _actual = 0;
}

void TimeOfferController::TryDeactive() {
    if (!_active) return;
    StopRoutine(_routine);
    StopListening();
    // Cleared before UpdateViews, which then takes the open button down; Update stops calling it
    // once this is false.
    _active = false;
    _withoutNetworkTime = false;
    UpdateViews();
}

// Leaves the queue first, since TryDeactive returns early for an inactive offer. A popup already
// on show stays open.
void TimeOfferController::TryCancel() {
    SpecialOffersHub::CancelOffer(this);
    TryDeactive();
}

void TimeOfferController::Call() {
    DialogPopup* popup = nullptr;
    SpecialOfferDialog* dialog = SpecialOfferDialog::Build(Popup, GetKey(), *this, popup);
    if (!dialog) {
        // A popup that cannot be shown counts as declined.
        OnOfferResult(SpecialOfferDialog::ResponseTypes::Cancel);
        return;
    }
    _popup = dialog;
    // Hooked up before Show, so an answer given during it still reaches the offer and the hub's
    // wait can end.
    dialog->ResultEvent.AddListener(this, [this](SpecialOfferDialog::ResponseTypes a) { OnOfferResult(a); });
    if (Text* t = dialog->TimeView.Get()) t->SetText(_timeLeftString);
    popup->Show();
}

// Failure and cancel are treated alike: both store the closed mark that the open button depends
// on.
void TimeOfferController::OnOfferResult(SpecialOfferDialog::ResponseTypes answer) {
    if (answer == SpecialOfferDialog::ResponseTypes::Success) {
        PreferenceStoreEx::SetBool(GetKey() + "_Taken", true);
        TryDeactive();
    } else {
        PreferenceStoreEx::SetBool(GetKey() + "_ClosedFromUser", true);
    }
    _showEnd = true;
}

void TimeOfferController::ShowFromOpenButton() {
    SpecialOffersHub* hub = SpecialOffersHub::Instance();
    // A press while another offer is on show is dropped, not kept for later.
    if (hub && hub->IsBusy()) return;
    Queue();
}

// Changes stored values and does not restart activation. An active offer loses its open button at
// the next Update, as ClosedFromUser is false again.
void TimeOfferController::ResetAll() {
    PreferenceStoreEx::SetBool(GetKey() + "_ClosedFromUser", false);
    PreferenceStoreEx::SetLong(GetKey() + "_EndTime", -1);
    PreferenceStoreEx::SetBool(GetKey() + "_Taken", false);
}

void TimeOfferController::Update() {
    if (_active) UpdateViews();
}

void TimeOfferController::UpdateViews() {
    // A clock that loses network time takes the button down until the time is back, unless the
    // offer runs without a countdown.
    const bool clockOk = InfinityDuration || _withoutNetworkTime || (Clock && Clock->IsActual());
    const bool wanted = _active && ClosedFromUser() && clockOk && IsAvailable();
    if (wanted && !_openButton) {
        if (!OpenButtonTemplate || !OpenButtonTemplate->IsValid()) {
            Log::Error(fmt::format("Timed offer '{0}' has no open-button template", GetKey()), gameObject());
        } else if (SceneObject* o = Instantiate(*OpenButtonTemplate, transform())) {
            if (auto* button = o->GetComponent<TimeOfferOpenButton>()) {
                _openButton = button;
                if (Button* b = button->GetButton.Get()) b->onClick.AddListener(this, [this] { ShowFromOpenButton(); });
                SpecialOffersHub::AddOpenButton(button);
            } else {
                Log::Error(fmt::format("Open-button template of '{0}' carries no TimeOfferOpenButton", GetKey()), gameObject());
                Destroy(o);
            }
        }
    } else if (!wanted && _openButton) {
        // Unlisted before it is destroyed, so the carousel is not handed a button on its way out.
        SpecialOffersHub::RemoveOpenButton(_openButton.Get());
        Destroy(_openButton->gameObject());
        _openButton.Reset();
    }
    if (TimeOfferOpenButton* b = _openButton.Get()) b->SetTimeText(_timeLeftString);
    if (SpecialOfferDialog* d = _popup.Get())
        if (Text* t = d->TimeView.Get()) t->SetText(_timeLeftString);
}

void TimeOfferController::OnDestroy() {
    StopListening();
    // The button may hang under the hub or a carousel screen by now, so it would not go with this
    // object's children.
    if (TimeOfferOpenButton* b = _openButton.Get()) {
        SpecialOffersHub::RemoveOpenButton(b);
        Destroy(b->gameObject());
    }
}
