/*
 * Holds a static queue of offers and a static list of open buttons, and runs the routine that
 * works the queue off. AddOffer stores an offer as a weak component handle; HubIE waits out
 * tutorials, takes the front offer, calls it and polls IsShowEnd until it ends, vanishes or times
 * out. An offer must therefore clear its end flag before it is queued and set it when done.
 */
#include "meta/offers/OffersHub.h"

#include <algorithm>

#include "levels/tutorials/TutorialsHandler.h"
#include "meta/offers/TimeOfferOpenButton.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"

namespace {
// A cross-cast between two unrelated bases that meet in the concrete offer class, so static_cast
// could not do it. Gives null for a null offer or one that is no component.
SceneComponent* AsComponent(ISpecialOffer* offer) { return dynamic_cast<SceneComponent*>(offer); }
}  // namespace

void SpecialOffersHub::AddOffer(ISpecialOffer* offer) {
    SceneComponent* c = AsComponent(offer);
    if (!c) {
        Log::Error("An offer that is not a scene component cannot be queued");
        return;
    }
    if (IsQueued(offer)) return;
    s_queue.emplace_back(c);
}

// Drops dead handles along with the offer. An offer already on show has left the queue and is not
// stopped by this.
void SpecialOffersHub::CancelOffer(ISpecialOffer* offer) {
    SceneComponent* c = AsComponent(offer);
    std::erase_if(s_queue, [c](const Ref<SceneComponent>& r) { return !r || r.Get() == c; });
}

bool SpecialOffersHub::IsQueued(ISpecialOffer* offer) {
    SceneComponent* c = AsComponent(offer);
    return c && std::any_of(s_queue.begin(), s_queue.end(), [c](const Ref<SceneComponent>& r) { return r.Get() == c; });
}

std::vector<ISpecialOffer*> SpecialOffersHub::OffersQueue() {
    std::vector<ISpecialOffer*> out;
    for (auto& r : s_queue)
        if (auto* o = dynamic_cast<ISpecialOffer*>(r.Get())) out.push_back(o);
    return out;
}

void SpecialOffersHub::AddOpenButton(TimeOfferOpenButton* button) {
    if (!button) return;
    std::erase_if(s_openButtons, [](const Ref<TimeOfferOpenButton>& r) { return !r; });
    if (std::none_of(s_openButtons.begin(), s_openButtons.end(), [button](auto& r) { return r.Get() == button; }))
        s_openButtons.emplace_back(button);
    // Also done for a button already listed: it is not added twice, but it comes back under the
    // root.
    ReturnOpenButton(button);
}

void SpecialOffersHub::RemoveOpenButton(TimeOfferOpenButton* button) {
    std::erase_if(s_openButtons, [button](const Ref<TimeOfferOpenButton>& r) { return !r || r.Get() == button; });
}

std::vector<TimeOfferOpenButton*> SpecialOffersHub::OpenButtonsList() {
    std::vector<TimeOfferOpenButton*> out;
    for (auto& r : s_openButtons)
        if (r) out.push_back(r.Get());
    return out;
}

void SpecialOffersHub::ReturnOpenButton(TimeOfferOpenButton* button) {
    SpecialOffersHub* hub = Instance();
    if (!button || !hub || !hub->OpenButtonsRoot) return;  // without a hub the button stays where it was made
    button->transform()->SetParent(hub->OpenButtonsRoot->transform(), false);
    button->transform()->SetLocalScale({1, 1, 1});
}

SpecialOffersHub* SpecialOffersHub::Instance() {
    if (!_instance) _instance = FindObjectOfType<SpecialOffersHub>(true);
    return _instance.Get();
}

void SpecialOffersHub::Awake() {
    if (!_instance) _instance = this;
}

void SpecialOffersHub::Start() { StartRoutine(HubIE()); }

// Waiting offers go with the hub, while the open buttons stay listed; their dead handles are
// pruned when a button is added or removed.
void SpecialOffersHub::OnDestroy() {
    s_queue.clear();
    if (_instance.Get() == this) _instance.Reset();
}

Routine SpecialOffersHub::HubIE() {
    co_await Wait::NextFrame();
    co_await Wait::Seconds(SafeDelay);
    for (;;) {
        bool delayDue = false;
        while (TutorialsHandler::IsActive()) {
            delayDue = true;
            co_await Wait::NextFrame();
        }
        if (delayDue) {
            co_await Wait::Seconds(SafeDelay);
            continue;  // a step may have started meanwhile
        }
        std::erase_if(s_queue, [](const Ref<SceneComponent>& r) { return !r; });
        if (s_queue.empty()) {
            co_await Wait::NextFrame();
            continue;
        }
        Ref<SceneComponent> current = s_queue.front();
        // Taken out before Call, so IsQueued is false while the offer is on show and it can be
        // queued again.
        s_queue.erase(s_queue.begin());
        auto* offer = dynamic_cast<ISpecialOffer*>(current.Get());
        if (!offer) continue;
        // Set before Call, since a timed offer's open button refuses presses while the hub is
        // busy.
        _busy = true;
        offer->Call();
        const float shownAt = Time::unscaledTime();
        for (;;) {
            // Looked up anew each frame, because the offer may be destroyed while it shows; that
            // counts as ended. An offer that could not build its popup has set its flag inside
            // Call and leaves here without waiting a frame.
            auto* live = dynamic_cast<ISpecialOffer*>(current.Get());
            if (!live || live->IsShowEnd()) break;
            if (Time::unscaledTime() - shownAt >= EndTimeout) {
                Log::Warning(fmt::format("Offer '{0}' did not end within {1} s of being shown; counted as ended", live->GetKey(),
                                         EndTimeout),
                             gameObject());
                // Ends the hub's wait but does not close the popup.
                live->SetIsShowEnd(true);
                break;
            }
            co_await Wait::NextFrame();
        }
        _busy = false;
    }
}
