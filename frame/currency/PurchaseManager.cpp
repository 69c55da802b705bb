/*
 * Keeps purchase counts in the preference store through static methods, so callers need no live
 * instance. Each change is written before PurchaseEvent is raised, so listeners read the new
 * count.
 */
#include "frame/currency/PurchaseManager.h"

#include "frame/ClampToInt32.h"
#include "frame/StoredValues.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

void PurchaseManager::Awake() {
    if (!Instance) Instance = this;
}

void PurchaseManager::Purchase(const std::string& key) {
    if (key.empty()) {
        Log::Error("Key is null");
        return;
    }
    // Sets the count instead of raising it, so purchasing twice still leaves 1.
    PreferenceStore::SetInt(KeyOf(key), 1);
    PurchaseEvent.Invoke(key, true);
}

void PurchaseManager::Purchase(const std::string& key, int count) {
    if (key.empty()) {
        Log::Error("Key is null");
        return;
    }
    // Adds in 64 bits and clamps, so a large sum stops at the int limit instead of overflowing.
    PreferenceStore::SetInt(KeyOf(key), ClampToInt32(int64_t{GetPurchasedCount(key)} + count));
    PurchaseEvent.Invoke(key, true);
}

bool PurchaseManager::IsPurchased(const std::string& key) { return GetPurchasedCount(key) == 1; }

int PurchaseManager::GetPurchasedCount(const std::string& key) { return StoredValues::Count(KeyOf(key), 0); }

void PurchaseManager::Cancel(const std::string& key) {
    // The key stays in the store with a count of 0, whereas Delete removes the key itself.
    PreferenceStore::SetInt(KeyOf(key), 0);
    PurchaseEvent.Invoke(key, false);
}

void PurchaseManager::Delete(const std::string& key) {
    PreferenceStore::DeleteKey(KeyOf(key));
    PurchaseEvent.Invoke(key, false);
}
