/*
 * Adds the configured amount to the player's currency manager, or logs an error and pays nothing
 * when the user or manager is absent.
 */
#include "meta/rewards/CurrencyReward.h"

#include "frame/currency/CurrencyManager.h"
#include "frame/player/UserData.h"
#include "platform/core/Log.h"

void CurrencyReward::OnReward() {
    UserData* user = UserData::Instance.Get();
    if (!user || !user->Currency) {
        Log::Error("CurrencyReward: no currency manager", gameObject());
        return;
    }
    user->Currency->Add(Currency, Count);
}
