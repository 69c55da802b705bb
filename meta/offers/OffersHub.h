#pragma once
// Shows queued offers one at a time: never while a tutorial step is active, a safety delay after one and
// at the start, and the next one as soon as the last reports its end. An offer that never reports its end
// counts as ended after EndTimeout seconds, so one stuck popup cannot hold back every later offer.
// The queue and the open buttons of postponed offers are static and outlive scenes.
#include <vector>

#include "meta/offers/OfferInterface.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class RectTransform;
class TimeOfferOpenButton;

class SpecialOffersHub : public SceneComponent {
public:
    float SafeDelay = 1;
    // Real seconds after which a shown offer that has not ended counts as ended.
    float EndTimeout = 120;
    Ref<RectTransform> OpenButtonsRoot;

    bool IsBusy() const { return _busy; }

    // The offer must be a scene component; queued once.
    static void AddOffer(ISpecialOffer* offer);
    static void CancelOffer(ISpecialOffer* offer);
    static bool IsQueued(ISpecialOffer* offer);
    // Live offers waiting, oldest first.
    static std::vector<ISpecialOffer*> OffersQueue();

    static void AddOpenButton(TimeOfferOpenButton* button);
    static void RemoveOpenButton(TimeOfferOpenButton* button);
    static std::vector<TimeOfferOpenButton*> OpenButtonsList();
    // Puts a button back under the hub's root (the carousel lends them out).
    static void ReturnOpenButton(TimeOfferOpenButton* button);

    // The hub, found by type search when none is held.
    static SpecialOffersHub* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine HubIE();
    bool _busy = false;
    static inline Ref<SpecialOffersHub> _instance;
    static inline std::vector<Ref<SceneComponent>> s_queue;
    static inline std::vector<Ref<TimeOfferOpenButton>> s_openButtons;
};
