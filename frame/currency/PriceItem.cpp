/*
 * Parses a price into a copy and assigns it only when every present member has proved valid.
 */
#include "frame/currency/PriceItem.h"

#include <limits>

#include "platform/core/Log.h"

bool PriceItem::Read(const nlohmann::json& json) {
    if (!json.is_object()) return false;
    PriceItem next = *this;
    if (auto it = json.find("Type"); it != json.end() && !ParseCurrencyType(*it, next.Type)) {
        Log::Error("Price has an unknown currency type");
        return false;
    }
    if (auto it = json.find("Value"); it != json.end()) {
        // Fetched as 64 bits for the bounds test, since reading 32 bits directly would turn
        // 4294967297 into 1. Negative values within the range are accepted.
        if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            it->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            Log::Error("Price value should be a 32-bit whole number");
            return false;
        }
        next.Value = it->get<int32_t>();
    }
    *this = next;
    return true;
}
