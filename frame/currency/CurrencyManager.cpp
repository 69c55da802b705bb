/*
 * Keeps each currency as a count in the preference store, with StartData standing in until its key
 * is first written. Add and Remove read the count afresh and pass the result to Store, which
 * clamps, writes, flushes and then raises UpdateEvent, so listeners already see the new count.
 */
#include "frame/currency/CurrencyManager.h"

#include <algorithm>

#include "frame/ClampToInt32.h"
#include "frame/StoredValues.h"
#include "platform/store/Preferences.h"

void CurrencyManager::Awake() {
    if (!Instance) Instance = this;
}

int CurrencyManager::GetStartData(CurrencyTypes type) const {
    for (const auto& s : StartData)
        if (s.Type == type) return s.Value;
    return 0;
}

CurrencyDataSO::Item CurrencyManager::GetCurrencyData(CurrencyTypes type) const {
    if (const CurrencyDataSO* data = CurrencyData.Get())
        for (const auto& item : data->Items)
            if (item.CurrencyType == type) return item;
    // A currency without an entry still gets an item carrying its type, with CanBuy false and Max
    // 0.
    CurrencyDataSO::Item empty;
    empty.CurrencyType = type;
    return empty;
}

int CurrencyManager::GetCount(CurrencyTypes type) const {
    const std::string key = KeyOf(type);
    if (!PreferenceStore::HasKey(key)) return GetStartData(type);
    return StoredValues::Count(key, GetStartData(type));
}

int CurrencyManager::GetCountMax(CurrencyTypes type) const { return GetCurrencyData(type).Max; }

void CurrencyManager::Store(CurrencyTypes type, int64_t value) {
    PreferenceStore::SetInt(KeyOf(type), ClampToInt32(value));
    PreferenceStore::Flush();
    UpdateEvent.Invoke();
}

void CurrencyManager::Add(CurrencyTypes type, int value) {
    // Widened to 64 bits before adding, so a large sum cannot overflow int. With 5 held, adding -8
    // gives -3, which is stored as 0.
    Store(type, std::max<int64_t>(0, int64_t{GetCount(type)} + value));
}

bool CurrencyManager::CanRemove(CurrencyTypes type, int value) const { return GetCount(type) >= value; }

void CurrencyManager::Remove(CurrencyTypes type, int value) { Store(type, int64_t{GetCount(type)} - value); }

bool CurrencyManager::TryRemove(CurrencyTypes type, int value) {
    const int have = GetCount(type);
    if (have < value) {
        NotEnoughEvent.Invoke(value, have, type);
        return false;
    }
    Remove(type, value);
    return true;
}
