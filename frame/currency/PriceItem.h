#pragma once
// A price or an amount of one currency.
#include <nlohmann/json.hpp>

#include <cstdint>

#include "frame/currency/CurrencyTypes.h"

struct PriceItem {
    CurrencyTypes Type = CurrencyTypes::Money;
    int32_t Value = 0;

    // {"Type": "Gold" or 1, "Value": 10}; absent members keep their values. False (nothing changed) on a
    // member of the wrong type.
    bool Read(const nlohmann::json& json);
};
