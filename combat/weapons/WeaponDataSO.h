#pragma once
// The catalogue entry of a weapon: its base power, an optional crosshair, and the upgradeable parameters
// whose reached level lives in the preference store under Key + "_upgrade_" + PPKey.
#include <string>
#include <vector>

#include "frame/items/ItemDataSO.h"
#include "frame/items/UpgradeableParameter.h"

class WeaponDataSO : public ItemDataSO {
public:
    int Power = 1000;
    std::string Crosshair;  // template key of the HUD crosshair; empty for the default one
    int CrosshairCustomSize = -1;
    std::vector<UpgradeableParameter> Parameters;

    void Load() override;
    void Save() override;
    UpgradeableParameter* GetParameter(const std::string& key);
    bool TryGetParameter(const std::string& key, UpgradeableParameter& upgradeData);
    int GetPower() const;
    int GetMaxPower() const;
    std::string UpgradeKey(const UpgradeableParameter& parameter) const { return Key + "_upgrade_" + parameter.PPKey; }

    void Read(const Json& json) override;
};
