#pragma once
// Owns a key for a price paid from the player's currencies. Buy(count) is the inherited, unpaid form.
#include "frame/BuyCaller.h"
#include "frame/PriceItem.h"

class CurrencyBuyCaller : public BuyCaller {
public:
    PriceItem Price;
    SceneEvent<> FailEvent;

    using BuyCaller::Buy;
    void Buy() override;
};
