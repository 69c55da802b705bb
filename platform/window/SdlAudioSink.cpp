/*
 * Plays audio clips by mixing every active voice into one stereo float stream for SDL. Callers
 * edit the voice list from their own thread, while SDL runs Callback and Mix on its audio thread
 * over the same list, so the edits hold the device lock. The factory hands out a sink only after
 * Open succeeds; without window support, or without a device, it returns null.
 */
#include "platform/audio/AudioSink.h"

#ifndef RIDGELINE_HAS_WINDOW
std::unique_ptr<AudioSink> CreateSdlAudioSink() { return nullptr; }
#else

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace {
class SdlAudioSink final : public AudioSink {
public:
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warningf("Audio: no SDL audio ({0}); sounds are only recorded", SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioSink::Callback;
        want.userdata = this;
        // Zero allowed changes makes SDL convert to the hardware format itself, so Mix can rely on
        // two channels of floats.
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (_device == 0) {
            Log::Warningf("Audio: no output device ({0}); sounds are only recorded", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        _rate = have.freq;
        // SDL opens devices paused, so no callback comes until this call; _rate must be set before
        // it because Mix divides by it.
        SDL_PauseAudioDevice(_device, 0);
        return true;
    }
    ~SdlAudioSink() override {
        // Closing stops the callback before _voices is destroyed.
        if (_device) SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Start(uint64_t voice, std::shared_ptr<const AudioClipData> data, float volume, float pitch,
               bool loop) override {
        if (!data || data->samples.empty()) return;
        SDL_LockAudioDevice(_device);
        // Ids are not checked for duplicates: a second Start with the same id adds another voice,
        // and Update and Stop then act on both.
        _voices.push_back({voice, std::move(data), 0.0, volume, pitch, loop});
        SDL_UnlockAudioDevice(_device);
    }
    void Update(uint64_t voice, float volume, float pitch) override {
        SDL_LockAudioDevice(_device);
        for (auto& v : _voices)
            if (v.id == voice) {
                v.volume = volume;
                v.pitch = pitch;
            }
        SDL_UnlockAudioDevice(_device);
    }
    void Stop(uint64_t voice) override {
        SDL_LockAudioDevice(_device);
        std::erase_if(_voices, [&](const Voice& v) { return v.id == voice; });
        SDL_UnlockAudioDevice(_device);
    }
    void StopAll() override {
        SDL_LockAudioDevice(_device);
        _voices.clear();
        SDL_UnlockAudioDevice(_device);
    }

private:
    struct Voice {
        uint64_t id;
        std::shared_ptr<const AudioClipData> data;
        double position;  // in source samples
        float volume, pitch;
        bool loop;
    };
    SDL_AudioDeviceID _device = 0;
    int _rate = 44100;
    std::vector<Voice> _voices;

    static void Callback(void* self, Uint8* stream, int bytes) {
        // Bytes become stereo frames: 8192 bytes are 2048 floats, or 1024 frames.
        static_cast<SdlAudioSink*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)) / 2);
    }
    // SDL holds the device lock while this runs, so it takes none.
    void Mix(float* out, int frames) {
        std::fill(out, out + frames * 2, 0.0f);
        for (auto& v : _voices) {
            const auto& s = v.data->samples;
            // Source samples to advance per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz
            // device gives 0.5. The pitch floor keeps the position moving forward even for zero or
            // negative pitch.
            const double step = static_cast<double>(v.data->sampleRate) / _rate * std::max(v.pitch, 0.01f);
            for (int i = 0; i < frames; ++i) {
                if (v.position >= static_cast<double>(s.size())) {
                    if (!v.loop) break;
                    v.position -= static_cast<double>(s.size());
                }
                const auto k = static_cast<size_t>(v.position);
                const float frac = static_cast<float>(v.position - static_cast<double>(k));
                // Linear interpolation needs a neighbour past the last sample: a loop blends into
                // its start, a one-shot fades to silence.
                const float next = k + 1 < s.size() ? s[k + 1] : (v.loop ? s[0] : 0.0f);
                const float sample = (s[k] + (next - s[k]) * frac) * v.volume;
                out[i * 2] += sample;
                out[i * 2 + 1] += sample;
                v.position += step;
            }
        }
        std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.data->samples.size()); });
        // Overlapping voices can sum beyond full scale, so clamping waits until all are added.
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
};
}  // namespace

std::unique_ptr<AudioSink> CreateSdlAudioSink() {
    auto sink = std::make_unique<SdlAudioSink>();
    if (!sink->Open()) return nullptr;
    return sink;
}
#endif
