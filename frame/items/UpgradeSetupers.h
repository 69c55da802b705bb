#pragma once
// The older upgrade scheme's scene helpers: a character's health from a stored level of an upgrade list,
// and the reading of a gun's damage and accuracy levels (which nothing applies yet).
#include "frame/items/UpgradeList.h"
#include "platform/core/Object.h"

class Humanoid;

class HealthUpgradeSetuper : public SceneComponent {
public:
    Ref<Humanoid> Target;
    AssetRef<UpgradeList> Upgrades;
    void Start() override;
};

class GunUpgradeSetuper : public SceneComponent {
public:
    Ref<Humanoid> Target;
    AssetRef<UpgradeList> DamageUpgrades, AccuracyUpgrades;
    // The entries read at start (nullptr when the stored level is outside its list).
    const UpgradeList::UpgradeData* Damage = nullptr;
    const UpgradeList::UpgradeData* Accuracy = nullptr;
    void Start() override;
};
