/*
 * Fills the parameter lists from JSON and moves each reached level between memory and
 * PreferenceStore. Load and Save build their keys through StoreKey, so changing Key between them
 * leaves the saved levels unfound.
 */
#include "actors/player/PlayerParametersSO.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

REGISTER_DATA_ASSET(PlayerParametersSO);

void PlayerParametersSO::Load() {
    for (auto& p : Parameters) {
        // A parameter with nothing stored starts at level 0.
        int index = PreferenceStore::GetInt(StoreKey(p), 0);
        // A stored level outside the parameter's levels is kept in range rather than trusted.
        int last = static_cast<int>(p.Items.size()) - 1;
        // With 4 items a stored 7 becomes 3 and -2 becomes 0. With no items last is -1, a range
        // std::clamp must not get, so the index is 0.
        p.Index = last < 0 ? 0 : std::clamp(index, 0, last);
    }
}

void PlayerParametersSO::Save() const {
    for (const auto& p : Parameters)
        if (!p.PPKey.empty()) PreferenceStore::SetInt(StoreKey(p), p.Index);
}

UpgradeableParameter* PlayerParametersSO::GetParameter(const std::string& key) {
    for (auto& p : Parameters)
        if (p.PPKey == key) return &p;
    return nullptr;
}

bool PlayerParametersSO::TryGetParameter(const std::string& key, UpgradeableParameter& upgradeData) {
    UpgradeableParameter* p = GetParameter(key);
    if (!p) return false;
    upgradeData = *p;
    return true;
}

void PlayerParametersSO::Read(const Json& json) {
    JsonRead::Field(json, "Key", Key);
    auto readList = [&](const char* field, auto& out) {
        const Json* entries = JsonRead::List(json, field, "a list of parameters");
        // Without a list in the JSON the current one stays; otherwise it is replaced whole, minus
        // the entries that failed to read.
        if (!entries) return;
        std::remove_reference_t<decltype(out)> list;
        for (const Json& e : *entries) {
            typename std::remove_reference_t<decltype(out)>::value_type p;
            if (p.Read(e)) list.push_back(std::move(p));
            else Log::Error(fmt::format("Player parameters '{0}': an entry of {1} could not be read", name, field));
        }
        out = std::move(list);
    };
    readList("StaticParameters", StaticParameters);
    readList("Parameters", Parameters);
}
