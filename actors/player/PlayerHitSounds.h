#pragma once
// The player's hit sounds: the clips in turn, no closer together than a quarter second.
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class PlayerHitSounds : public SceneComponent {
public:
    Ref<AudioSource> Source;
    std::vector<AssetRef<AudioClip>> Hits;
    int lastSound = 0;
    float lastPlayTime = 0;

    void Start() override { AudioClips::PrepareAll(Hits); }  // read now, not on the first hit
    // Bound in the scene to the player's hits.
    void PlaySound();
};
