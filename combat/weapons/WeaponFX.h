#pragma once
// What a shot and a reload look and sound like: the muzzle's particles and one of the shot clips on each
// shot, a clip at the reload's start and end. It only listens to the weapon; the weapon's logic is untouched.
#include <vector>

#include "combat/weapons/Weapon.h"
#include "platform/audio/Audio.h"
#include "platform/render/Rendering.h"

class WeaponFX : public SceneComponent {
public:
    Ref<Weapon> OwnerWeapon;
    Ref<AudioSource> ShootSource;
    std::vector<Ref<ParticleSystem>> Particles;
    std::vector<Ref<AudioClip>> ShootSounds;
    Ref<AudioClip> ReloadStartSound;
    Ref<AudioClip> ReloadEndSound;

    void Start() override;
    void OnShoot();

private:
    void PlayOnce(AudioClip* clip);
};
