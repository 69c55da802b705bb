#pragma once
// The shop list "ShopDatabase", loaded on first use and kept, and the three stored states of a shop key:
// unlocked (key + "_unlocked"), bought (the owned-keys registry) and hidden (key + "_hidden", default
// hidden). States are read afresh at every query; no write here flushes.
#include <string>

#include "meta/shop/ShopListSO.h"

class ShopDatabase {
public:
    static constexpr const char* ResourceName = "ShopDatabase";

    // The list; loaded again when the kept one is gone. nullptr (logged by the loader) when missing.
    static ShopListSO* Get();
    static void Load();
    static void Save() {}

    static bool GetFromKey(const std::string& key, ShopItemSO*& item);
    static bool IsBuyed(const std::string& key);
    static void SetBuyed(const std::string& key, bool value);
    static bool IsUnlocked(const std::string& key);
    static void SetUnlocked(const std::string& key, bool value);
    static bool IsHidden(const std::string& key);
    static void SetHidden(const std::string& key, bool value);

private:
    static inline Ref<ShopListSO> _buffer;
};
