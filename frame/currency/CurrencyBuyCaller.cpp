#include "frame/currency/CurrencyBuyCaller.h"

#include "frame/currency/PurchaseManager.h"
#include "frame/player/UserData.h"
#include "platform/store/Preferences.h"

void CurrencyBuyCaller::Buy() {
    UserData* user = UserData::Instance.Get();
    CurrencyManager* currency = user ? user->Currency.Get() : nullptr;
    if (!currency) {
        Log::Error("No player currencies to pay with", gameObject());
        FailEvent.Invoke();
        return;
    }
    // The price and the ownership are stored together or not at all.
    PreferenceTransaction transaction;
    // Ownership stays exactly 1: a second purchase would only take the money again.
    if (PurchaseManager::IsPurchased(Key)) {
        Log::Warning(Key + " is already owned: nothing was paid", gameObject());
        return;
    }
    // The shortage itself is reported by the manager's NotEnoughEvent.
    if (!currency->TryRemove(Price.Type, Price.Value)) {
        FailEvent.Invoke();
        return;
    }
    PurchaseManager::Purchase(Key);
    if (!transaction.Commit()) {
        Log::Error("The purchase of " + Key + " could not be stored; nothing was paid", gameObject());
        FailEvent.Invoke();
        return;
    }
    BuyEvent.Invoke();
}
