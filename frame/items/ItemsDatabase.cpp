/*
 * Holds the catalogue in one static buffer that Get fills on first use. Load also has each item
 * restore its stored state, while Save touches only a catalogue that is already buffered.
 */
#include "frame/items/ItemsDatabase.h"

ItemsDatabaseSO* ItemsDatabase::Get() {
    if (!_buffer) Load();
    return _buffer.Get();
}

void ItemsDatabase::Load() {
    _buffer = Resources::Load<ItemsDatabaseSO>(ResourceName);
    ItemsDatabaseSO* db = _buffer.Get();
    if (!db) {
        Log::Error("Item catalogue \"ItemsDatabase\" could not be loaded; no items are known");
        return;
    }
    for (const auto& item : db->Items)
        if (item) item->Load();
}

void ItemsDatabase::Save() {
    ItemsDatabaseSO* db = _buffer.Get();
    if (!db) return;
    for (const auto& item : db->Items)
        if (item) item->Save();
}

bool ItemsDatabase::GetFromKey(const std::string& key, ItemDataSO*& item) {
    item = nullptr;
    if (ItemsDatabaseSO* db = Get())
        for (const auto& candidate : db->Items)
            if (candidate && candidate->Key == key) {
                item = candidate.Get();
                return true;
            }
    // An empty key fails without a warning.
    if (!key.empty()) Log::Warning("Item not found: " + key);
    return false;
}
