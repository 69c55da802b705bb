#pragma once
// Plays the impact sound of the surface a weapon hit; listens to the weapon's hit channel.
#include "combat/effects/ImpactSoundSO.h"
#include "platform/audio/Audio.h"
#include "frame/EventSO.h"

class ImpactSounds : public SceneComponent {
public:
    Ref<AudioSource> Source;
    AssetRef<ImpactSoundSO> Impacts;

    // values[0]: the hit collider's shared physic material (empty when it has none).
    void Start() override;
    void PlayImpact(const std::string& id, const EventValues* values);
    // Wires PlayImpact to a hit channel for as long as this component lives.
    void Listen(EventSO* channel);
};
