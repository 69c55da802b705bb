#pragma once
// An ordered list of shop entries (asset paths in the JSON). The shop database is the one named
// "ShopDatabase"; store pages may hold lists of their own.
#include <vector>

#include "meta/shop/ShopItemSO.h"

class ShopListSO : public DataAsset {
public:
    std::vector<Ref<ShopItemSO>> Items;
    void Read(const Json& json) override;
};
