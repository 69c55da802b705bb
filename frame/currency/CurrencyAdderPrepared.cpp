/*
 * Pays each entry of Items into the player's currency manager, in list order and inside one store
 * transaction; without a manager nothing is paid.
 */
#include "frame/currency/CurrencyAdderPrepared.h"

#include "frame/player/UserData.h"
#include "platform/store/Preferences.h"

void CurrencyAdderPrepared::Add() {
    UserData* user = UserData::Instance.Get();
    if (!user || !user->Currency) {
        Log::Error("No player currencies to add to", gameObject());
        return;
    }
    // A bundle is paid whole.
    PreferenceStore::Atomically([&] {
        for (const Entry& e : Items) user->Currency->Add(e.CurrencyType, e.Count);
    });
}
