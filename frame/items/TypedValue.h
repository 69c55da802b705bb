#pragma once
// A keyed value holds an int, a float and a text; T chooses which one it is read as.
#include <string>
#include <type_traits>

// Any other T gives its empty value.
template <class T>
T TypedValue(int valueI, float valueF, const std::string& valueS) {
    if constexpr (std::is_same_v<T, int>) return valueI;
    else if constexpr (std::is_same_v<T, float>) return valueF;
    else if constexpr (std::is_same_v<T, std::string>) return valueS;
    else return T{};
}
