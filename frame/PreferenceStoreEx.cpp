/*
 * Converts 64-bit integers and booleans to and from the text and int values of PreferenceStore.
 */
#include "frame/PreferenceStoreEx.h"

#include <charconv>

#include "platform/store/Preferences.h"

int64_t PreferenceStoreEx::GetLong(const std::string& key, int64_t def) {
    const std::string text = PreferenceStore::GetString(key, std::to_string(def));
    int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // Both tests are needed: ec catches empty text and numbers beyond 64 bits, while end catches a
    // tail, as in "12x".
    if (ec != std::errc() || end != last) return def;
    return value;
}

void PreferenceStoreEx::SetLong(const std::string& key, int64_t value) {
    PreferenceStore::SetString(key, std::to_string(value));
}

bool PreferenceStoreEx::GetBool(const std::string& key, bool def) {
    return PreferenceStore::GetInt(key, def ? 1 : 0) == 1;
}

void PreferenceStoreEx::SetBool(const std::string& key, bool value) { PreferenceStore::SetInt(key, value ? 1 : 0); }
