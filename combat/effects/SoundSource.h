#pragma once
// One-shot and looping playback of combat sounds. Stands for the engine's audio source until it is in; it
// keeps what it was asked to play so a backend (and a test) can read it.
#include <vector>

#include "platform/core/Assets.h"

class SoundSource : public SceneComponent {
public:
    float volume = 1;
    Ref<AudioClip> clip;

    void PlayOneShot(AudioClip* oneShot) {
        if (!oneShot) return;
        _played.push_back(oneShot);
        if (_played.size() > 64) _played.erase(_played.begin());
    }
    void Play() { _playing = true; }
    void Stop() { _playing = false; }
    bool isPlaying() const { return _playing; }
    // The last one-shots, oldest first.
    const std::vector<Ref<AudioClip>>& Played() const { return _played; }

private:
    std::vector<Ref<AudioClip>> _played;
    bool _playing = false;
};
