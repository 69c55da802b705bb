#pragma once
// The soft currencies. The member names are part of the stored keys ("currency_Money").
#include <nlohmann/json.hpp>

#include <string>

enum class CurrencyTypes { Money = 0, Gold = 1, Energy = 2, Gears = 3, Skipper = 4, Blueprint = 5, Purprint = 6 };

inline constexpr int CurrencyTypesCount = 7;

// The member name; a value outside the enumeration gives its number.
std::string CurrencyTypeName(CurrencyTypes type);
// Accepts a member name or its number.
bool ParseCurrencyType(const nlohmann::json& value, CurrencyTypes& out);
