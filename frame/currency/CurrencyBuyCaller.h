#pragma once
// Owns a key for a price paid from the player's currencies. Buy(count) is the inherited, unpaid form.
#include "frame/currency/BuyCaller.h"
#include "frame/currency/PriceItem.h"

class CurrencyBuyCaller : public BuyCaller {
public:
    PriceItem Price;
    SceneEvent<> FailEvent;

    using BuyCaller::Buy;
    void Buy() override;
};
