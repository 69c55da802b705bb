/*
 * Forwards Key to the static purchase registry; BuyEvent follows either Buy, while DeleteBuy
 * raises nothing here.
 */
#include "frame/currency/BuyCaller.h"

#include "frame/currency/PurchaseManager.h"

void BuyCaller::Buy() {
    PurchaseManager::Purchase(Key);
    BuyEvent.Invoke();
}

void BuyCaller::Buy(int count) {
    PurchaseManager::Purchase(Key, count);
    BuyEvent.Invoke();
}

void BuyCaller::DeleteBuy() { PurchaseManager::Delete(Key); }
