/*
 * Builds a purchase as one PreferenceBatch: Own and Unlock queue the goods, Pay adds the reduced
 * balance and commits, and listeners hear of it only after the commit succeeded. BuyOnce and
 * BuyUnlocked test ownership first, so an owned key never reaches Pay.
 */
#include "meta/shop/ShopPurchase.h"

#include "frame/ClampToInt32.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/currency/PurchaseManager.h"
#include "frame/player/UserData.h"
#include "meta/achievements/AchievementsSystem.h"
#include "meta/shop/ShopDatabase.h"
#include "platform/core/Log.h"

namespace ShopPurchase {

CurrencyManager* Currency() {
    if (UserData* user = UserData::Instance.Get())
        if (CurrencyManager* c = user->Currency.Get()) return c;
    return CurrencyManager::Instance.Get();
}

bool Pay(const PriceItem& price, PreferenceBatch& owned) {
    CurrencyManager* currency = Currency();
    if (!currency) {
        Log::Error("No currency manager: nothing bought");
        return false;
    }
    const int have = currency->GetCount(price.Type);
    if (have < price.Value) {
        // Raises the not-enough event and stores nothing.
        currency->TryRemove(price.Type, price.Value);
        return false;
    }
    // The new balance joins the caller's batch: 500 held and a price of 120 queue 380. Subtracting
    // in 64 bits keeps a negative price from overflowing before the clamp.
    owned.SetInt(currency->KeyOf(price.Type), ClampToInt32(int64_t{have} - price.Value));
    if (!owned.Commit()) return false;
    // The balance was written through the batch, so the manager's listeners have to be told from
    // here.
    currency->UpdateEvent.Invoke();
    return true;
}

void Own(PreferenceBatch& batch, const std::string& key) { batch.SetInt(PurchaseManager::KeyOf(key), 1); }

void Unlock(PreferenceBatch& batch, const std::string& key) { batch.SetInt(key + "_unlocked", 1); }

bool AlreadyOwned(const std::string& key) {
    if (!ShopDatabase::IsBuyed(key)) return false;
    Log::Warning(key + " is already owned: nothing was paid");
    return true;
}

void NotifyOwned(const std::string& key) { PurchaseManager::PurchaseEvent.Invoke(key, true); }

void Bought(const std::string& key) {
    NotifyOwned(key);
    Achievements::AchievementsSystem::AddStat("BuyItems", 1);
}

bool BuyOnce(const std::string& key, const PriceItem& price) {
    if (AlreadyOwned(key)) return false;
    PreferenceBatch batch;
    Own(batch, key);
    if (!Pay(price, batch)) return false;
    Bought(key);
    return true;
}

bool BuyUnlocked(const std::string& key, const PriceItem& price) {
    // True means owned, not just bought, and unlike BuyOnce this path logs no warning.
    if (ShopDatabase::IsBuyed(key)) return true;
    PreferenceBatch batch;
    Unlock(batch, key);
    Own(batch, key);
    if (!Pay(price, batch)) return false;
    // NotifyOwned instead of Bought: this sale does not count towards "BuyItems".
    NotifyOwned(key);
    return true;
}

}  // namespace ShopPurchase
