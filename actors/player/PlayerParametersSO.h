/*
 * Data asset that pairs fixed parameters with upgradeable ones and names the storage key of each
 * level.
 */
#pragma once
// Upgradeable player parameters; each reached level is stored under Key + "_upgrade_" + PPKey.
#include <string>
#include <vector>

#include "frame/items/StaticParameter.h"
#include "frame/items/UpgradeableParameter.h"
#include "platform/core/Assets.h"

class PlayerParametersSO : public DataAsset {
public:
    std::string Key = "PlayerParameters_";
    std::vector<StaticParameter> StaticParameters;
    std::vector<UpgradeableParameter> Parameters;

    // With the default Key, a PPKey of "hp" is stored under "PlayerParameters__upgrade_hp".
    std::string StoreKey(const UpgradeableParameter& parameter) const { return Key + "_upgrade_" + parameter.PPKey; }
    void Load();
    // Not flushed.
    void Save() const;
    // Points into Parameters, so do not keep it across a Read.
    UpgradeableParameter* GetParameter(const std::string& key);
    // Copies the parameter out; upgradeData is untouched on a miss.
    bool TryGetParameter(const std::string& key, UpgradeableParameter& upgradeData);

    void Read(const Json& json) override;
};
