/*
 * Maps a surface's physic material to an effect template by comparing names in list order, with
 * DefaultFx when no entry matches.
 */
#include "combat/effects/ImpactFxSO.h"

REGISTER_DATA_ASSET(ImpactFxSO);

const std::string& ImpactFxSO::GetImpactKey(const PhysicMaterial* mat) const {
    for (const auto& e : Impacts) {
        // A null material matches only an entry with an empty name, and a named one never does.
        if (mat ? (!e.PhysMaterial.empty() && e.PhysMaterial == mat->name) : e.PhysMaterial.empty()) return e.Fx;
    }
    return DefaultFx;
}

const ObjectTemplate* ImpactFxSO::GetImpact(const PhysicMaterial* mat) const {
    const std::string& key = GetImpactKey(mat);
    return key.empty() ? nullptr : TemplateRegistry::Find(key);
}

void ImpactFxSO::Read(const Json& json) {
    JsonRead::Field(json, "DefaultFx", DefaultFx);
    const Json* list = JsonRead::List(json, "Impacts", "a list of impacts");
    if (!list) return;
    // Cleared only once a list is found; otherwise the current entries stay.
    Impacts.clear();
    for (const auto& e : *list) {
        if (!e.is_object()) continue;
        ImpactFx fx;
        JsonRead::Field(e, "PhysMaterial", fx.PhysMaterial);
        JsonRead::Field(e, "Fx", fx.Fx);
        Impacts.push_back(fx);
    }
}
