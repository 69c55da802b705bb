#pragma once
// Adds an amount of one currency to the player's, for scene events.
#include "frame/currency/CurrencyTypes.h"
#include "platform/core/Object.h"

class CurrencyAdder : public SceneComponent {
public:
    CurrencyTypes CurrencyType = CurrencyTypes::Money;

    void Add(int count) { Add(CurrencyType, count); }
    void Add(CurrencyTypes type, int count);
};
