#pragma once
// A keyed value with one entry per upgrade level, the price of each step and a power rating, plus the
// level reached. The owning asset loads and saves Index; the record never persists itself.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "frame/currency/PriceItem.h"
#include "frame/items/TypedValue.h"

struct UpgradeableParameter {
    enum class ValueTypes { Int = 0, Float = 1, String = 2 };

    struct Item {
        int ValueI = 0;
        float ValueF = 0;
        std::string ValueS;
        std::vector<PriceItem> Prices;  // authored, unread
        int Price = 0;                  // in Money
        int PriceGold = 0;              // in Gold
        int Power = 0;

        template <class T>
        T GetValue() const { return TypedValue<T>(ValueI, ValueF, ValueS); }
    };

    std::string PPKey;
    ValueTypes ValueType = ValueTypes::Int;
    std::vector<Item> Items;
    int Index = 0;

    int GetBaseValueI() const { return At(0).ValueI; }
    float GetBaseValueF() const { return At(0).ValueF; }
    std::string GetBaseValueS() const { return At(0).ValueS; }
    // Entry clamp(Index + offset): 0 is the current level, 1 previews the next.
    int GetValueI(int offset = 0) const { return At(Clamp(Index + offset)).ValueI; }
    float GetValueF(int offset = 0) const { return At(Clamp(Index + offset)).ValueF; }
    std::string GetValueS(int offset = 0) const { return At(Clamp(Index + offset)).ValueS; }
    // Unclamped; an index outside the entries logs an error and gives T's empty value.
    template <class T>
    T GetValue() const { return GetValue<T>(Index); }
    template <class T>
    T GetValue(int index) const {
        if (!InRange(index)) {
            LogOutOfRange(index);
            return T{};
        }
        return Items[static_cast<size_t>(index)].GetValue<T>();
    }
    int GetPower() const;
    int GetMaxPower() const;
    // What the next level costs (the last entry again once at the top).
    Item GetNextUpgrade() const { return At(GetNextIndex()); }
    int GetNextIndex() const { return Clamp(Index + 1); }
    bool CanUpgrade() const { return Index < static_cast<int>(Items.size()) - 1; }
    bool Upgrade();
    bool DegradeTION();

    // Absent members keep their values; false (nothing changed) on a member of the wrong type.
    bool Read(const nlohmann::json& json);

private:
    int Clamp(int i) const;
    bool InRange(int i) const { return i >= 0 && i < static_cast<int>(Items.size()); }
    // Entry i, or an empty entry (with an error line) when there is none.
    const Item& At(int i) const;
    void LogOutOfRange(int i) const;
};
