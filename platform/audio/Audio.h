#pragma once
// Sound: clips (WAV files under content/ or generated at start), sources with volume, pitch and looping,
// one-shots, the listener. Playback time is kept by the engine so isPlaying works the same headless and in a
// window; the device either only records what was played (headless) or also mixes it through SDL2.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Object.h"

// Mono samples in [-1, 1].
struct AudioClipData {
    int sampleRate = 44100;
    std::vector<float> samples;
    float length() const { return samples.empty() ? 0 : static_cast<float>(samples.size()) / sampleRate; }
};

class AudioClips {
public:
    // The samples of a clip: generated, or read from its WAV file (relative to content/) on first use. A clip
    // with neither gets a short tone of its own so that it is still heard; null only for a null clip.
    static std::shared_ptr<const AudioClipData> Data(const AudioClip* clip);
    // Reads a clip's samples now rather than on its first play. Every clip asset loaded by the end of a scene's
    // load is prepared then; a component resolving clip references later prepares them itself.
    static void Prepare(const AudioClip* clip) { Data(clip); }
    template <class Refs>
    static void PrepareAll(const Refs& clips) {
        for (const auto& c : clips) Prepare(c.Get());
    }
    // Clips made in code live for the whole process.
    static AudioClip* Create(const std::string& name, AudioClipData data);
    static AudioClip* Beep(const std::string& name, float frequency, float seconds, float amplitude = 0.4f);
    // A decaying burst of noise (shots, impacts).
    static AudioClip* Noise(const std::string& name, float seconds, float amplitude = 0.5f, uint32_t seed = 1);
    static AudioClip* Find(const std::string& name);  // a clip made in code, by name
    // 8/16-bit integer or 32-bit float PCM, any channel count (mixed down to mono). False when malformed.
    static bool ParseWav(const std::vector<uint8_t>& bytes, AudioClipData& out);
};

// What was played, in order (headless runs and tests read it). The names are kept by the audio system for the
// whole run, once each, so that a record per sound copies no name.
struct AudioRecord {
    std::string_view clip;
    std::string_view source;  // the playing object's name
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    float time = 0;  // Time::unscaledTime when it started
};

class AudioDevice {
public:
    // Opens the SDL2 output (the window does this); stays the recorder when it cannot.
    static bool UseSdl();
    static void UseRecorder();
    static bool IsSdl();
    static const std::vector<AudioRecord>& Records();
    static void ClearRecords();
    // Re-opens the output with its current configuration (after a full-screen video held the device).
    // As a device reset does, it ends the sounds playing once; looping clips go on.
    static void Reset();
    // Resets since start-up.
    static int ResetCount();
};

class AudioListener : public SceneComponent {
public:
    static float volume;  // master volume, 0..1
    static bool pause;
};

class AudioSource : public SceneComponent {
public:
    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    // Restarts the clip from the beginning.
    void Play();
    // Plays over whatever the source is playing; Stop ends these too.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;  // the clip or any one-shot
    float time() const;  // seconds into the clip

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};
