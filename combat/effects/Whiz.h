/*
 * Plays a randomly drawn clip on request; the draw leaves out the list's size, so the index stays
 * in range.
 */
#pragma once
#include <vector>

#include "platform/audio/Audio.h"

class Whiz : public SceneComponent {
public:
    Ref<AudioSource> Source;
    std::vector<AssetRef<AudioClip>> Whizes;

    void Start() override { AudioClips::PrepareAll(Whizes); }  // read now, not on the first whiz
    void PlayWhiz() {
        if (Whizes.empty() || !Source) return;
        Source->PlayOneShot(Whizes[static_cast<size_t>(Random::Range(0, static_cast<int>(Whizes.size())))].Get());
    }
};
