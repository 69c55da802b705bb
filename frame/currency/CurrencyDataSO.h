#pragma once
// Per-currency data: icons, whether the shortage popup offers more, and a display maximum.
#include <vector>

#include "frame/currency/CurrencyTypes.h"
#include "platform/core/Assets.h"

class CurrencyDataSO : public DataAsset {
public:
    struct Item {
        CurrencyTypes CurrencyType = CurrencyTypes::Money;
        AssetRef<Sprite> IconSmall;
        AssetRef<Sprite> IconMid;
        AssetRef<Sprite> IcomBig;
        bool CanBuy = false;
        int Max = 0;  // honoured by collectors and the top bar; Add does not enforce it
    };

    std::vector<Item> Items;

    void Read(const Json& json) override;
};
