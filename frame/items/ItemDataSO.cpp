/*
 * Reads an item's shared fields from JSON and looks up its static parameters by key. The object
 * template is resolved during the read, so it must be registered by then.
 */
#include "frame/items/ItemDataSO.h"

REGISTER_DATA_ASSET(ItemDataSO);

// The pointer leads into StaticParameters and is good only until that list changes, for instance
// in Read.
const StaticParameter* ItemDataSO::GetStaticParameter(const std::string& key) const {
    for (const auto& p : StaticParameters)
        if (p.Key == key) return &p;
    return nullptr;
}

bool ItemDataSO::TryGetStaticParameter(const std::string& key, StaticParameter& parameter) const {
    const StaticParameter* p = GetStaticParameter(key);
    if (!p) return false;
    // Copied, so the caller's value outlives a reload; on a miss it is left untouched.
    parameter = *p;
    return true;
}

void ItemDataSO::Read(const Json& json) {
    // Key comes first because the messages below name the item by it.
    JsonRead::Field(json, "Key", Key);
    JsonRead::Field(json, "Icon", Icon);
    if (JsonRead::Field(json, "ObjectTemplate", ObjectTemplateKey) && !ObjectTemplateKey.empty()) {
        ObjectTemplate = TemplateRegistry::Find(ObjectTemplateKey);
        if (!ObjectTemplate)
            Log::Warning(fmt::format("Item '{0}': no object template '{1}'", Key, ObjectTemplateKey));
    }
    if (const Json* list = JsonRead::List(json, "StaticParameters")) {
        std::vector<StaticParameter> parameters;
        for (const Json& e : *list) {
            StaticParameter p;
            // An unreadable entry is logged and left out; the others keep their order.
            if (p.Read(e)) parameters.push_back(std::move(p));
            else Log::Error(fmt::format("Item '{0}': a static parameter could not be read", Key));
        }
        StaticParameters = std::move(parameters);
    }
}
