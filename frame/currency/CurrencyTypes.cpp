/*
 * Translates currency types to names and back through one table indexed by the enumeration value.
 */
#include "frame/currency/CurrencyTypes.h"

namespace {
// The order must follow the enumeration, and renaming an entry changes the stored key built from
// it.
constexpr const char* kNames[CurrencyTypesCount] = {"Money", "Gold", "Energy", "Gears", "Skipper", "Blueprint", "Purprint"};
}

std::string CurrencyTypeName(CurrencyTypes type) {
    const int i = static_cast<int>(type);
    if (i >= 0 && i < CurrencyTypesCount) return kNames[i];
    return std::to_string(i);
}

bool ParseCurrencyType(const nlohmann::json& value, CurrencyTypes& out) {
    if (value.is_number_integer()) {
        // Read as 64 bits so that 4294967296 fails the range check instead of being cut down to 0,
        // which is Money.
        const auto i = value.get<int64_t>();
        if (i < 0 || i >= CurrencyTypesCount) return false;
        out = static_cast<CurrencyTypes>(i);
        return true;
    }
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        for (int i = 0; i < CurrencyTypesCount; ++i)
            if (s == kNames[i]) {
                out = static_cast<CurrencyTypes>(i);
                return true;
            }
    }
    return false;
}
