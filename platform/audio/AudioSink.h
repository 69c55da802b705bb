#pragma once
// Where the engine's voices are heard. The SDL2 implementation mixes in its audio thread; headless runs
// have none (the recorder in Audio.cpp is all there is).
#include <cstdint>
#include <memory>

#include "platform/audio/Audio.h"

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Start(uint64_t voice, std::shared_ptr<const AudioClipData> data, float volume, float pitch,
                       bool loop) = 0;
    virtual void Update(uint64_t voice, float volume, float pitch) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void StopAll() = 0;
};

// Null when the build has no SDL2 or no audio device opens.
std::unique_ptr<AudioSink> CreateSdlAudioSink();
