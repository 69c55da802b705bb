#include "frame/items/ItemsDatabaseSO.h"

REGISTER_DATA_ASSET(ItemsDatabaseSO);

void ItemsDatabaseSO::Read(const Json& json) {
    auto it = json.find("Items");
    if (it == json.end() || it->is_null()) return;
    if (!it->is_array()) {
        Log::Error(fmt::format("Item catalogue '{0}': Items should be a list of asset paths", name));
        return;
    }
    std::vector<Ref<ItemDataSO>> items;
    for (const Json& e : *it) {
        if (!e.is_string()) {
            Log::Error(fmt::format("Item catalogue '{0}': an entry is not an asset path", name));
            continue;
        }
        // A missing or mistyped item logs its own line and is left out.
        JsonRead::NoteReference<ItemDataSO>("Items", e.get<std::string>());
        if (auto* item = Resources::Load<ItemDataSO>(e.get<std::string>())) items.emplace_back(item);
    }
    Items = std::move(items);
}
