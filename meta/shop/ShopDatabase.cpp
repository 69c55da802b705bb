/*
 * Answers questions about a shop key by joining an entry's fixed flags with the stored states.
 * GetFromKey walks the list in order and stops at the first match, so a later duplicate is never
 * seen. A key that is not in the list has no flags and goes by its stored state alone.
 */
#include "meta/shop/ShopDatabase.h"

#include "frame/currency/PurchaseManager.h"
#include "platform/store/Preferences.h"

void ShopDatabase::Load() { _buffer = Resources::Load<ShopListSO>(ResourceName); }

ShopListSO* ShopDatabase::Get() {
    if (!_buffer) Load();
    return _buffer.Get();
}

bool ShopDatabase::GetFromKey(const std::string& key, ShopItemSO*& item) {
    item = nullptr;
    ShopListSO* list = Get();
    if (!list) return false;
    for (const auto& entry : list->Items)
        if (entry && entry->Key == key) {
            item = entry.Get();
            return true;
        }
    return false;
}

bool ShopDatabase::IsBuyed(const std::string& key) {
    ShopItemSO* item = nullptr;
    if (GetFromKey(key, item) && item->AlwaysBuy) return true;
    return PurchaseManager::IsPurchased(key);
}

void ShopDatabase::SetBuyed(const std::string& key, bool value) {
    // The registry is static and needs no instance. Refusing here would leave a purchase that was already
    // paid for unrecorded, so the missing instance is only reported.
    if (!PurchaseManager::Instance) Log::Warning("PurchaseManager is null");
    if (value)
        PurchaseManager::Purchase(key);
    else
        PurchaseManager::Cancel(key);
}

bool ShopDatabase::IsUnlocked(const std::string& key) {
    ShopItemSO* item = nullptr;
    if (GetFromKey(key, item)) {
        // The order decides contradictions: an entry with both flags set is unlocked. An unlock
        // price of 0 or less needs no stored unlock either.
        if (item->AlwaysUnlocked) return true;
        if (item->AlwaysLocked) return false;
        if (item->UnlockCurrency.Value <= 0) return true;
    }
    return PreferenceStore::GetInt(key + "_unlocked", 0) > 0;
}

void ShopDatabase::SetUnlocked(const std::string& key, bool value) {
    PreferenceStore::SetInt(key + "_unlocked", value ? 1 : 0);
}

bool ShopDatabase::IsHidden(const std::string& key) {
    ShopItemSO* item = nullptr;
    // Only a listed entry whose Hidden flag is off skips the store. A listed hidden entry stays
    // hidden until SetHidden(key, false) stores 0.
    if (GetFromKey(key, item) && !item->Hidden) return false;
    return PreferenceStore::GetInt(key + "_hidden", 1) > 0;
}

void ShopDatabase::SetHidden(const std::string& key, bool value) {
    PreferenceStore::SetInt(key + "_hidden", value ? 1 : 0);
}
