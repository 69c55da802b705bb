/*
 * Fills the ragdoll's drag and force settings from JSON.
 */
#include "combat/damage/RagdollDeathConfig.h"

REGISTER_DATA_ASSET(RagdollDeathConfig);

void RagdollDeathConfig::Read(const Json& json) {
    JsonRead::Field(json, "DeadDrag", DeadDrag);
    JsonRead::Field(json, "DeadDragTime", DeadDragTime);
    JsonRead::Field(json, "DefaultForce", DefaultForce);
    auto it = json.find("ImpactForceTable");
    // A missing or non-array table leaves the current entries alone; a present one replaces them
    // all, and entries that are not objects are skipped.
    if (it == json.end() || !it->is_array()) return;
    ImpactForceTable.clear();
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        ImpactForceData d;
        JsonRead::Field(e, "DamageType", d.DamageType);
        JsonRead::Field(e, "Force", d.Force);
        ImpactForceTable.push_back(d);
    }
}
