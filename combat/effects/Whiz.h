#pragma once
#include <vector>

#include "combat/effects/SoundSource.h"

class Whiz : public SceneComponent {
public:
    Ref<SoundSource> Source;
    std::vector<AssetRef<AudioClip>> Whizes;

    void PlayWhiz() {
        if (Whizes.empty() || !Source) return;
        Source->PlayOneShot(Whizes[static_cast<size_t>(Random::Range(0, static_cast<int>(Whizes.size())))].Get());
    }
};
