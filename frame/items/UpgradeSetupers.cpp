#include "frame/items/UpgradeSetupers.h"

#include "characters/Humanoid.h"
#include "combat/damage/IHealth.h"

void HealthUpgradeSetuper::Start() {
    const UpgradeList* list = Upgrades.Get();
    Humanoid* target = Target.Get();
    // An out-of-range stored level is reported by the list and leaves the health as it was.
    const UpgradeList::UpgradeData* entry = list ? list->GetStoredUpgrade() : nullptr;
    IHealth* health = target ? target->Health() : nullptr;
    if (!entry || !health) return;
    health->SetMaxHealth(entry->Value);
    health->SetHealth(entry->Value);
}

void GunUpgradeSetuper::Start() {
    if (const UpgradeList* d = DamageUpgrades.Get()) Damage = d->GetStoredUpgrade();
    if (const UpgradeList* a = AccuracyUpgrades.Get()) Accuracy = a->GetStoredUpgrade();
}
