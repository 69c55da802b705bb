#pragma once
// Hit sounds by body part, no closer together than MinPlayDelay.
#include <vector>

#include "platform/audio/Audio.h"

class BodyHitSound : public SceneComponent {
public:
    struct SoundCollection {
        int Part = 0;  // HumanoidBodyPart::PartTypes flags
        std::vector<AssetRef<AudioClip>> Sounds;
    };
    Ref<AudioSource> Source;
    float MinPlayDelay = 0.1f;
    std::vector<SoundCollection> Collections;

    void Start() override {  // read now, not on the first hit
        for (const SoundCollection& c : Collections) AudioClips::PrepareAll(c.Sounds);
    }
    void Hit(int part);

private:
    float _lastPlayTime = -1e9f;
};
