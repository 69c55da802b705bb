/*
 * Keeps an int, a float and a text side by side. Each plain getter returns its own field and
 * ignores ValueType: with ValueF = 1.5 and ValueI = 0, GetInt gives 0, not 1.
 */
#pragma once
// A component holding one typed value that scenes read.
#include <string>

#include "frame/items/TypedValue.h"
#include "frame/items/UpgradeableParameter.h"
#include "platform/core/Object.h"

class VariableType : public SceneComponent {
public:
    UpgradeableParameter::ValueTypes ValueType = UpgradeableParameter::ValueTypes::Int;
    int ValueI = 0;
    float ValueF = 0;
    std::string ValueS;

    int GetInt() const { return ValueI; }
    float GetFloat() const { return ValueF; }
    std::string GetString() const { return ValueS; }
    template <class T>
    T GetValue() const { return TypedValue<T>(ValueI, ValueF, ValueS); }
};
