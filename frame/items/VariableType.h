#pragma once
// A component holding one typed value that scenes read.
#include <string>
#include <type_traits>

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
    T GetValue() const {
        if constexpr (std::is_same_v<T, int>) return ValueI;
        else if constexpr (std::is_same_v<T, float>) return ValueF;
        else if constexpr (std::is_same_v<T, std::string>) return ValueS;
        else return T{};
    }
};
