/*
 * Passes the amount to the current player's currency manager; without a player or manager it logs
 * an error and adds nothing.
 */
#include "frame/currency/CurrencyAdder.h"

#include "frame/player/UserData.h"

void CurrencyAdder::Add(CurrencyTypes type, int count) {
    UserData* user = UserData::Instance.Get();
    if (!user || !user->Currency) {
        Log::Error("No player currencies to add to", gameObject());
        return;
    }
    user->Currency->Add(type, count);
}
