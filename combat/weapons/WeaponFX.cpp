/*
 * Subscribes to a weapon's shot and reload events at Start and answers them with particles and
 * one-shot clips. OwnerWeapon has to be set by then, as nothing subscribes later.
 */
#include "combat/weapons/WeaponFX.h"

#include "combat/weapons/IWeaponReloadable.h"
#include "platform/core/Math.h"

void WeaponFX::Start() {
    Weapon* w = OwnerWeapon.Get();
    if (!w) return;
    w->ShootEvent.AddListener(this, [this] { OnShoot(); });
    // Reload sounds apply only to weapons that implement the interface.
    if (auto* r = dynamic_cast<IWeaponReloadable*>(w)) {
        r->StartReloadEvent.AddListener(this, [this] { PlayOnce(ReloadStartSound.Get()); });
        r->EndReloadEvent.AddListener(this, [this] { PlayOnce(ReloadEndSound.Get()); });
    }
}

void WeaponFX::OnShoot() {
    for (auto& p : Particles)
        if (ParticleSystem* ps = p.Get()) ps->Play();
    // The pick below needs at least one clip.
    if (ShootSounds.empty()) return;
    PlayOnce(ShootSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(ShootSounds.size())))].Get());
}

void WeaponFX::PlayOnce(AudioClip* clip) {
    if (AudioSource* s = ShootSource.Get(); s && clip) s->PlayOneShot(clip);
}
