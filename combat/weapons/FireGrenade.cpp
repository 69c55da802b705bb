/*
 * Replaces the frag blast with a spawned fire that takes over this grenade's damage and radius.
 * The base class's event, shake and direct damage do not run, as its Explosion is not called.
 */
#include "combat/weapons/FireGrenade.h"

#include "combat/weapons/SpreadingFire.h"

void FireGrenade::Explosion() {
    if (!ExplosionEffectTemplate.IsValid()) return;
    SceneObject* fx = Instantiate(ExplosionEffectTemplate, transform()->position(), Quaternion::identity());
    if (!fx) return;
    if (auto* fire = fx->GetComponent<SpreadingFire>()) {
        fire->SummaryDamage = Damage;
        fire->Radius = ExplosionRadius;
    }
}
