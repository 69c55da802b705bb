/*
 * Adds Count of Currency to the user's balance, or logs an error and pays nothing when no currency
 * manager exists.
 */
#include "meta/CurrencyReward.h"

#include "frame/CurrencyManager.h"
#include "frame/UserData.h"
#include "platform/Log.h"

void CurrencyReward::OnReward() {
    UserData* user = UserData::Instance.Get();
    if (!user || !user->Currency) {
        Log::Error("CurrencyReward: no currency manager", gameObject());
        return;
    }
    user->Currency->Add(Currency, Count);
}
