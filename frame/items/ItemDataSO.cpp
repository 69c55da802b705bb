#include "frame/items/ItemDataSO.h"

REGISTER_DATA_ASSET(ItemDataSO);

const StaticParameter* ItemDataSO::GetStaticParameter(const std::string& key) const {
    for (const auto& p : StaticParameters)
        if (p.Key == key) return &p;
    return nullptr;
}

bool ItemDataSO::TryGetStaticParameter(const std::string& key, StaticParameter& parameter) const {
    const StaticParameter* p = GetStaticParameter(key);
    if (!p) return false;
    parameter = *p;
    return true;
}

void ItemDataSO::Read(const Json& json) {
    JsonRead::Field(json, "Key", Key);
    JsonRead::Field(json, "Icon", Icon);
    if (JsonRead::Field(json, "ObjectTemplate", ObjectTemplateKey) && !ObjectTemplateKey.empty()) {
        ObjectTemplate = TemplateRegistry::Find(ObjectTemplateKey);
        if (!ObjectTemplate)
            Log::Warning(fmt::format("Item '{0}': no object template '{1}'", Key, ObjectTemplateKey));
    }
    if (auto it = json.find("StaticParameters"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) {
            Log::Error(fmt::format("Item '{0}': StaticParameters should be a list", Key));
        } else {
            std::vector<StaticParameter> parameters;
            for (const Json& e : *it) {
                StaticParameter p;
                if (p.Read(e)) parameters.push_back(std::move(p));
                else Log::Error(fmt::format("Item '{0}': a static parameter could not be read", Key));
            }
            StaticParameters = std::move(parameters);
        }
    }
}
