#include "meta/shop/ShopListSO.h"

REGISTER_DATA_ASSET(ShopListSO);

void ShopListSO::Read(const Json& json) {
    auto it = json.find("Items");
    if (it == json.end() || it->is_null()) return;
    if (!it->is_array()) {
        Log::Error(fmt::format("Shop list '{0}': Items should be a list of asset paths", name));
        return;
    }
    std::vector<Ref<ShopItemSO>> items;
    for (const Json& e : *it) {
        if (!e.is_string()) {
            Log::Error(fmt::format("Shop list '{0}': an entry is not an asset path", name));
            continue;
        }
        // A missing or mistyped entry logs its own line and is left out.
        JsonRead::NoteReference<ShopItemSO>("Items", e.get<std::string>());
        if (auto* item = Resources::Load<ShopItemSO>(e.get<std::string>())) items.emplace_back(item);
    }
    Items = std::move(items);
}
