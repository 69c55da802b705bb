#pragma once
// The older upgrade scheme: a list of (price, value) steps whose chosen level is an int stored under
// UpgradeName (default 1 when missing).
#include <string>
#include <vector>

#include "platform/core/Assets.h"

class UpgradeList : public DataAsset {
public:
    struct UpgradeData {
        int Price = 0;
        float Value = 0;
    };

    std::string UpgradeName;
    std::vector<UpgradeData> Upgrades;

    // The stored level, default 1.
    int GetStoredLevel() const;
    // The entry of the stored level, or nullptr (with an error line) when the level is outside the list.
    const UpgradeData* GetStoredUpgrade() const;

    void Read(const Json& json) override;
};
