/*
 * Replaces the frag blast with a spawned gas area. Damage and radius are written before SetActive,
 * so an effect whose template is switched off starts with this grenade's values.
 */
#include "combat/weapons/GasGrenade.h"

#include "combat/damage/DamageArea.h"

void GasGrenade::Explosion() {
    if (!ExplosionEffectTemplate.IsValid()) return;
    SceneObject* fx = Instantiate(ExplosionEffectTemplate, transform()->position(), Quaternion::identity());
    if (!fx) return;
    if (auto* area = fx->GetComponent<DamageArea>()) {
        area->DamagePerTick = Damage;
        area->Radius = ExplosionRadius;
    }
    fx->SetActive(true);
}
