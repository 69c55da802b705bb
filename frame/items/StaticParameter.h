#pragma once
// One fixed keyed value of an item: an int, a float or a text.
#include <nlohmann/json.hpp>

#include <string>

#include "frame/items/TypedValue.h"

struct StaticParameter {
    std::string Key;
    int ValueI = 0;
    float ValueF = 0;
    std::string ValueS;

    // Chosen by T alone; any other T gives its empty value.
    template <class T>
    T GetValue() const { return TypedValue<T>(ValueI, ValueF, ValueS); }

    // Absent members keep their values; false (nothing changed) on a member of the wrong type.
    bool Read(const nlohmann::json& json);
};
