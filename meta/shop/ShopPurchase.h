#pragma once
// The payment of every menu purchase: the price and what it buys are written in one batch, so a crash can
// never keep the money and drop the item, or the other way round. A shortage raises the currency
// manager's not-enough event (the shortage popup) and writes nothing.
#include "frame/PreferenceBatch.h"
#include "frame/currency/PriceItem.h"

class CurrencyManager;

namespace ShopPurchase {
// The player's currency manager (UserData's, else the first live one); nullptr when there is none.
CurrencyManager* Currency();
// Pays price and commits `owned` with it. False (nothing written) on a shortage or without a manager.
bool Pay(const PriceItem& price, PreferenceBatch& owned);
// Adds the ownership write of a shop key ("Purchase_" + key = 1) to a batch.
void Own(PreferenceBatch& batch, const std::string& key);
// Adds the unlock write of a shop key (key + "_unlocked" = 1) to a batch.
void Unlock(PreferenceBatch& batch, const std::string& key);
// True (with a warning naming the key) when the key is owned already: buying it again must pay nothing.
bool AlreadyOwned(const std::string& key);
// Tells the listeners of the owned-keys registry after a committed Own.
void NotifyOwned(const std::string& key);
// After a committed store purchase of a shop key: tells the registry's listeners and counts one
// "BuyItems" for the achievements.
void Bought(const std::string& key);
// A buy button's purchase of a shop key: nothing when it is owned already, else its price and its ownership
// in one batch, then Bought. True when it was bought.
bool BuyOnce(const std::string& key, const PriceItem& price);
// A weapon sold whole outside the store (an offer): price, unlock and ownership in one batch, so the store
// shows it bought and never asks its blueprints for it. An owned key pays nothing. True when the key is
// owned afterwards.
bool BuyUnlocked(const std::string& key, const PriceItem& price);
}  // namespace ShopPurchase
