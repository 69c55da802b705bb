/*
 * Fills a shop entry from JSON and forwards its state questions to ShopDatabase under its Key, so
 * entries that share a Key share their states.
 */
#include "meta/shop/ShopItemSO.h"

#include "meta/shop/ShopDatabase.h"

REGISTER_DATA_ASSET(ShopItemSO);

bool ShopItemSO::IsUnlocked() const { return ShopDatabase::IsUnlocked(Key); }
bool ShopItemSO::IsHidden() const { return ShopDatabase::IsHidden(Key); }
void ShopItemSO::SetUnlocked(bool value) const { ShopDatabase::SetUnlocked(Key, value); }

namespace {
void ReadPrice(const Json& json, const char* key, PriceItem& price, const std::string& owner) {
    auto it = json.find(key);
    // An absent or null price is no error. The entry keeps its default, for UnlockCurrency 0
    // blueprints, which ShopDatabase reads as unlocked unless AlwaysLocked is set.
    if (it == json.end() || it->is_null()) return;
    if (!price.Read(*it)) Log::Error(fmt::format("Shop entry '{0}': {1} is not a price", owner, key));
}
}  // namespace

void ShopItemSO::Read(const Json& json) {
    JsonRead::Field(json, "Key", Key);
    JsonRead::Field(json, "Name", Name);
    JsonRead::Field(json, "Icon", Icon);
    JsonRead::Field(json, "Description", Description);
    ReadPrice(json, "Price", Price, name);
    JsonRead::Field(json, "Hidden", Hidden);
    JsonRead::Field(json, "AlwaysBuy", AlwaysBuy);
    JsonRead::Field(json, "AlwaysLocked", AlwaysLocked);
    JsonRead::Field(json, "AlwaysUnlocked", AlwaysUnlocked);
    ReadPrice(json, "UnlockCurrency", UnlockCurrency, name);
    JsonRead::Field(json, "OpeningLevel", OpeningLevel);
    JsonRead::Field(json, "RareIndex", RareIndex);
    std::string view;
    // No name, or an empty one, leaves the page's own cells in use; an unknown name is logged and
    // leaves the pointer null.
    if (JsonRead::Field(json, "CustomShopView", view) && !view.empty()) {
        CustomShopView = TemplateRegistry::Find(view);
        if (!CustomShopView) Log::Error(fmt::format("Shop entry '{0}': cell template '{1}' not found", name, view));
    }
    JsonRead::Field(json, "CustomPreviewOffset", CustomPreviewOffset);
    JsonRead::Field(json, "CustomPreviewSize", CustomPreviewSize);
}
