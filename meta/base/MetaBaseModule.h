#pragma once
// One unlockable module of the home base (a room, a building). Its unlocked flag is kept by the menu
// scene's save record as {"Unlocked":bool}.
#include <string>

#include "frame/ISerializeSave.h"
#include "frame/currency/PriceItem.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class MetaBaseModule : public SceneComponent, public ISerializeSave {
public:
    SceneEvent<> ActivateEvent, DeactivateEvent, UnlockEvent;

    bool IsUnlocked() const { return _unlocked; }
    void Unlock();
    // Pays the price and unlocks, stored together with the scene save record in one transaction: either
    // the currency is spent and the module stays unlocked after a restart, or neither. False (nothing
    // changed) when already unlocked, on a shortage (the currency manager's not-enough event) or when the
    // store refused the writes.
    bool UnlockFor(const PriceItem& price);

    std::string GetSaveData() override;
    void SetSaveData(const std::string& text) override;

    void Awake() override;

private:
    void RaiseState();
    bool _unlocked = false;
    bool _awoken = false;
};
