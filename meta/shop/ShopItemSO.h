#pragma once
// One shop entry, keyed like its catalogue item. Its unlocked, bought and hidden states live in the
// preference store and are read through ShopDatabase.
#include <string>

#include "frame/currency/PriceItem.h"
#include "platform/core/Assets.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"

class ShopItemSO : public DataAsset {
public:
    std::string Key;
    std::string Name;
    AssetRef<Sprite> Icon;
    std::string Description;
    PriceItem Price;
    bool Hidden = false;
    bool AlwaysBuy = false;
    bool AlwaysLocked = false;
    bool AlwaysUnlocked = false;
    PriceItem UnlockCurrency{CurrencyTypes::Blueprint, 0};
    int OpeningLevel = 0;
    int RareIndex = 0;
    // A cell template of its own (registered template key in the JSON); null when the page's cells are used.
    const ObjectTemplate* CustomShopView = nullptr;
    Vector2 CustomPreviewOffset;
    Vector2 CustomPreviewSize;
    SceneEvent<> UpdateEvent;

    void UpdateData() { UpdateEvent.Invoke(); }
    bool IsUnlocked() const;
    bool IsHidden() const;
    void SetUnlocked(bool value) const;

    void Read(const Json& json) override;
};
