#pragma once
// The loaded item catalogue ("ItemsDatabase" in the resources), kept for the life of the process.
#include <string>

#include "frame/items/ItemsDatabaseSO.h"

class ItemsDatabase {
public:
    static constexpr const char* ResourceName = "ItemsDatabase";

    // Loads the catalogue when the buffer is empty or its asset is gone. nullptr (logged) when the
    // resource is missing.
    static ItemsDatabaseSO* Get();
    // Reloads the catalogue and makes every item re-read its stored state, in list order.
    static void Load();
    // Saves every item's state, in list order; nothing before the first load.
    static void Save();

    static bool GetFromKey(const std::string& key, ItemDataSO*& item);
    // True only when the item of that key is a T.
    template <class T>
    static bool GetFromKey(const std::string& key, T*& item) {
        item = nullptr;
        ItemDataSO* found = nullptr;
        if (!GetFromKey(key, found)) return false;
        item = dynamic_cast<T*>(found);
        return item != nullptr;
    }

private:
    static inline Ref<ItemsDatabaseSO> _buffer;
};
