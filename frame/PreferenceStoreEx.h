#pragma once
// Value kinds the preference store lacks: 64-bit integers kept as decimal text, booleans kept as 1/0.
// None of the setters flushes.
#include <cstdint>
#include <string>

class PreferenceStoreEx {
public:
    // Text that is not a whole decimal number reads as the default (it stays stored until the next SetLong).
    static int64_t GetLong(const std::string& key, int64_t def);
    static void SetLong(const std::string& key, int64_t value);
    // True exactly when the stored int is 1; a missing key reads as the default.
    static bool GetBool(const std::string& key, bool def);
    static void SetBool(const std::string& key, bool value);
};
