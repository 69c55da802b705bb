#include "combat/weapons/WeaponDataSO.h"

#include "combat/weapons/RifleWeaponDataSO.h"
#include "platform/store/Preferences.h"

REGISTER_DATA_ASSET(WeaponDataSO);
REGISTER_DATA_ASSET(RifleWeaponDataSO);

void WeaponDataSO::Load() {
    // Weapons read their levels when they first switch on, which may be mid-fight: the key is put together in
    // a kept buffer rather than a new string each time.
    thread_local std::string key;
    for (auto& p : Parameters) {
        key.assign(Key).append("_upgrade_").append(p.PPKey);
        int index = PreferenceStore::GetInt(key, 0);
        // A stored level outside the parameter's levels is kept in range rather than trusted.
        int last = static_cast<int>(p.Items.size()) - 1;
        p.Index = last < 0 ? 0 : std::clamp(index, 0, last);
    }
}

void WeaponDataSO::Save() {
    for (const auto& p : Parameters)
        if (!p.PPKey.empty()) PreferenceStore::SetInt(UpgradeKey(p), p.Index);
}

UpgradeableParameter* WeaponDataSO::GetParameter(const std::string& key) {
    for (auto& p : Parameters)
        if (p.PPKey == key) return &p;
    return nullptr;
}

bool WeaponDataSO::TryGetParameter(const std::string& key, UpgradeableParameter& upgradeData) {
    UpgradeableParameter* p = GetParameter(key);
    if (!p) return false;
    upgradeData = *p;
    return true;
}

int WeaponDataSO::GetPower() const {
    int power = Power;
    for (const auto& p : Parameters) power += p.GetPower();
    return power;
}

int WeaponDataSO::GetMaxPower() const {
    int power = Power;
    for (const auto& p : Parameters) power += p.GetMaxPower();
    return power;
}

void WeaponDataSO::Read(const Json& json) {
    ItemDataSO::Read(json);
    JsonRead::Field(json, "Power", Power);
    JsonRead::Field(json, "Crosshair", Crosshair);
    JsonRead::Field(json, "CrosshairCustomSize", CrosshairCustomSize);
    if (const Json* list = JsonRead::List(json, "Parameters", "a list of parameters")) {
        std::vector<UpgradeableParameter> parameters;
        for (const Json& e : *list) {
            UpgradeableParameter p;
            if (p.Read(e)) parameters.push_back(std::move(p));
            else Log::Error(fmt::format("Weapon '{0}': a parameter could not be read", Key));
        }
        Parameters = std::move(parameters);
    }
}
