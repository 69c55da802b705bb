#pragma once
// What a reward line pays: a currency or an item, told apart by its name when applied.
#include <string>

#include "frame/currency/CurrencyTypes.h"
#include "platform/core/Assets.h"

class RewardItemSO : public DataAsset {
public:
    std::string Name;
    AssetRef<Sprite> Icon;
    AssetRef<Sprite> Background;
    bool IsCurrency = false;
    // Authored beside the name; paying goes by the name.
    CurrencyTypes CurrencyType = CurrencyTypes::Money;

    void Read(const Json& json) override;
};
