/*
 * Gathers writes in memory, one per key, and replays them inside a store transaction on Commit,
 * flushing only after it succeeds.
 */
#include "frame/PreferenceBatch.h"

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

void PreferenceBatch::Put(const std::string& key, Value value) {
    // A later write to the same key replaces the earlier one in its place.
    for (Write& w : _writes)
        if (w.Key == key) {
            w.Val = std::move(value);
            return;
        }
    _writes.push_back({key, std::move(value)});
}

int PreferenceBatch::GetInt(const std::string& key, int def) const {
    for (const Write& w : _writes)
        if (w.Key == key) {
            // A key this batch deletes or sets to text reads as def, not as the stored number.
            if (const int* i = std::get_if<int>(&w.Val)) return *i;
            return def;
        }
    return PreferenceStore::GetInt(key, def);
}

void PreferenceBatch::Apply(const Write& w) {
    if (const int* i = std::get_if<int>(&w.Val))
        PreferenceStore::SetInt(w.Key, *i);
    else if (const std::string* s = std::get_if<std::string>(&w.Val))
        PreferenceStore::SetString(w.Key, *s);
    else
        PreferenceStore::DeleteKey(w.Key);
}

bool PreferenceBatch::Commit() {
    // The batch is emptied before the outcome is known, so a caller must gather its writes again
    // after a failure.
    std::vector<Write> writes = std::move(_writes);
    _writes.clear();
    PreferenceTransaction transaction;
    for (const Write& w : writes) Apply(w);
    if (!transaction.Commit()) {
        Log::Error("A purchase could not be stored; nothing was changed");
        return false;
    }
    PreferenceStore::Flush();
    return true;
}
