#pragma once
// One fixed keyed value of an item: an int, a float or a text.
#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>

struct StaticParameter {
    std::string Key;
    int ValueI = 0;
    float ValueF = 0;
    std::string ValueS;

    // Chosen by T alone; any other T gives its empty value.
    template <class T>
    T GetValue() const {
        if constexpr (std::is_same_v<T, int>) return ValueI;
        else if constexpr (std::is_same_v<T, float>) return ValueF;
        else if constexpr (std::is_same_v<T, std::string>) return ValueS;
        else return T{};
    }

    // Absent members keep their values; false (nothing changed) on a member of the wrong type.
    bool Read(const nlohmann::json& json);
};
