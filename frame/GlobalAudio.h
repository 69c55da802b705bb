#pragma once
// The shared audio sources of a scene: game sounds (reward counters, win screen, previews) and interface
// clicks, with the default click sound.
#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class AudioSource;

class GlobalAudio : public SceneComponent {
public:
    // The first live instance.
    static inline Ref<GlobalAudio> Instance;

    Ref<AudioSource> System;
    Ref<AudioSource> UI;
    AssetRef<AudioClip> DefaultClickSound;

    void PlayDefaultClick();

    void Awake() override {
        if (!Instance) Instance = this;
    }
};
