#pragma once
// Adds a fixed bundle of currencies, entry by entry.
#include <vector>

#include "frame/currency/CurrencyTypes.h"
#include "platform/core/Object.h"

class CurrencyAdderPrepared : public SceneComponent {
public:
    struct Entry {
        CurrencyTypes CurrencyType = CurrencyTypes::Money;
        int Count = 0;
    };
    std::vector<Entry> Items;

    void Add();
};
