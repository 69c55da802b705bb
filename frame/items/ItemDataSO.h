#pragma once
// One thing the player can own or equip, known by its unique Key. Weapon and outfit data derive from it.
#include <string>
#include <vector>

#include "frame/items/StaticParameter.h"
#include "platform/core/Assets.h"
#include "platform/core/Scene.h"

class ItemDataSO : public DataAsset {
public:
    std::string Key;
    AssetRef<Sprite> Icon;
    // What is created when the item is held or shown; resolved from the registered template key.
    const ::ObjectTemplate* ObjectTemplate = nullptr;
    std::string ObjectTemplateKey;
    std::vector<StaticParameter> StaticParameters;

    // Player state kept in the preference store by subclasses (weapon upgrade indices).
    virtual void Load() {}
    virtual void Save() {}

    // First entry with exactly this key, or nullptr.
    const StaticParameter* GetStaticParameter(const std::string& key) const;
    bool TryGetStaticParameter(const std::string& key, StaticParameter& parameter) const;

    // Subclasses call this first, then read their own fields.
    void Read(const Json& json) override;
};
