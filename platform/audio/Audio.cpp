/*
 * Turns clips into mono samples and tracks which sources are sounding, whether or not an output is
 * open. A play call goes through AudioSystem, which fetches the samples, appends a record, starts
 * the voice on the sink if there is one, and keeps its own entry for the voice. Once a frame those
 * entries advance by unscaled time and finished ones are dropped, so isPlaying and time are
 * answered from the list and not from the sink. The voice id ties an entry to its counterpart in
 * the sink, and AudioDevice opens, drops or replaces that sink while the list lives on.
 */
#include "platform/audio/Audio.h"

#include "platform/core/Os.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "platform/audio/AudioSink.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

float AudioListener::volume = 1;
bool AudioListener::pause = false;

// ---- clips

namespace {
struct ClipStore {
    std::vector<std::unique_ptr<AudioClip>> owned;
    // Filled by Create and by Data, while owned holds only clips made by Create. Voices share
    // these samples instead of copying them.
    std::map<uint64_t, std::shared_ptr<const AudioClipData>> data;  // by clip instance id
};
ClipStore& Clips() {
    static ClipStore s;
    return s;
}

// Builds the value byte by byte, lowest first, so p needs no alignment: 44 AC 00 00 (hex) gives
// 44100. The top byte is cast first because shifting it as an int could reach the sign bit.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

// Walks the chunks to find the format and the sample bytes, then mixes each frame to one float.
// out is written only after every check has passed, so a false return leaves it as it was.
bool AudioClips::ParseWav(const std::vector<uint8_t>& b, AudioClipData& out) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t size = Read32(&b[pos + 4]);
        const size_t body = pos + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whereas
        // body + size could on a 32-bit size_t.
        if (size > b.size() - body) return false;  // a chunk running past the end
        // The 16 bytes are needed because the bit depth is read from offsets 14 and 15 of the
        // chunk.
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16) {
            format = Read16(&b[body]);
            channels = Read16(&b[body + 2]);
            rate = static_cast<int>(Read32(&b[body + 4]));
            bits = Read16(&b[body + 14]);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            pcm = &b[body];
            pcmBytes = size;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // moves pos 6 past its body.
        pos = body + size + (size & 1);
    }
    const bool intPcm = format == 1 && (bits == 8 || bits == 16);
    const bool floatPcm = format == 3 && bits == 32;
    // Past this line channels is at least 1 and bits is 8, 16 or 32, so frameBytes cannot be zero
    // in the division below.
    if (!pcm || channels <= 0 || rate <= 0 || (!intPcm && !floatPcm)) return false;
    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, give 2 frames.
    const size_t frames = pcmBytes / frameBytes;
    out.sampleRate = rate;
    out.samples.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const uint8_t* p = pcm + f * frameBytes + c * (bits / 8);
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 192 becomes 0.5;
            // 16-bit ones are signed already.
            if (bits == 8)
                sum += (static_cast<float>(*p) - 128.0f) / 128.0f;
            else if (bits == 16)
                sum += static_cast<float>(static_cast<int16_t>(Read16(p))) / 32768.0f;
            else {
                float v;
                std::memcpy(&v, p, 4);
                // A NaN or infinity counts as silence, otherwise it would spoil the whole frame's
                // sum.
                sum += std::isfinite(v) ? v : 0.0f;
            }
        }
        out.samples[f] = sum / static_cast<float>(channels);
    }
    return true;
}

AudioClip* AudioClips::Create(const std::string& name, AudioClipData data) {
    auto& s = Clips();
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    // Must be read before data is moved into the store below.
    clip->length = data.length();
    AudioClip* raw = clip.get();
    s.data[raw->InstanceId()] = std::make_shared<const AudioClipData>(std::move(data));
    s.owned.push_back(std::move(clip));
    return raw;
}

// Sees only clips made by Create, in order of creation, so of two with the same name the earlier
// is found.
AudioClip* AudioClips::Find(const std::string& name) {
    for (auto& c : Clips().owned)
        if (c->name == name) return c.get();
    return nullptr;
}

namespace {
AudioClipData Tone(float frequency, float seconds, float amplitude) {
    AudioClipData d;
    // At least one sample, so that even a zero duration gives a clip with a length above zero.
    const int n = std::max(1, static_cast<int>(seconds * d.sampleRate));
    d.samples.resize(n);
    for (int i = 0; i < n; ++i) {
        // The fades take 5 ms and 20 ms, so a tone under 25 ms never reaches full level: one of 10
        // ms peaks at 0.4 of the amplitude.
        float t = static_cast<float>(i) / d.sampleRate;
        // Short fade in and out so that the tone does not click.
        float env = std::min({1.0f, t / 0.005f, (seconds - t) / 0.02f});
        d.samples[i] = amplitude * std::max(env, 0.0f) * std::sin(2 * 3.14159265f * frequency * t);
    }
    return d;
}
}  // namespace

AudioClip* AudioClips::Beep(const std::string& name, float frequency, float seconds, float amplitude) {
    return Create(name, Tone(frequency, seconds, amplitude));
}

AudioClip* AudioClips::Noise(const std::string& name, float seconds, float amplitude, uint32_t seed) {
    AudioClipData d;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    const int n = std::max(1, static_cast<int>(seconds * d.sampleRate));
    d.samples.resize(n);
    for (int i = 0; i < n; ++i) {
        // A fraction of the clip, not seconds, so any duration decays to about e^-5, under 1% of
        // the amplitude, by its end.
        float t = static_cast<float>(i) / n;
        d.samples[i] = amplitude * u(rng) * std::exp(-5.0f * t);
    }
    return Create(name, std::move(d));
}

// Looks in the store first, then tries the file, then falls back to a tone. The fallback is stored
// too, so an unreadable file is tried and logged once and not on each play.
std::shared_ptr<const AudioClipData> AudioClips::Data(const AudioClip* clip) {
    if (!clip) return nullptr;
    auto& s = Clips();
    if (auto it = s.data.find(clip->InstanceId()); it != s.data.end()) return it->second;
    AudioClipData d;
    bool loaded = false;
    if (!clip->file.empty()) {
        std::string path = Os::ContentDir() + "/" + clip->file;
        std::ifstream in(path, std::ios::binary);
        // A file that does not open leaves this empty; ParseWav rejects that, so both cases end in
        // the same log line.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        loaded = ParseWav(bytes, d);
        if (!loaded) Log::Errorf("Audio clip '{0}': '{1}' is not a readable WAV file", clip->name, path);
    }
    if (!loaded) {
        // A tone picked from the name keeps different sounds apart until real ones exist.
        uint32_t h = 2166136261u;
        for (char c : clip->name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        // The remainder is 0 to 899, which puts the tone between 300 and 1199 Hz, the same for a
        // given name on every run.
        d = Tone(300.0f + static_cast<float>(h % 900), clip->length > 0 ? clip->length : 0.15f, 0.3f);
    }
    auto shared = std::make_shared<const AudioClipData>(std::move(d));
    s.data[clip->InstanceId()] = shared;
    return shared;
}

// ---- voices

namespace {
// Every clip and source name a record has named, for the run: copied once each into blocks that never move and
// found again by hash, so that a record copies no name and a name first heard mid-fight takes room already there.
class NameTable {
public:
    NameTable() : _slots(1024) {
        _blocks.reserve(16);
        NewBlock(kBlock);
    }

    std::string_view Keep(std::string_view name) {
        if (name.empty()) return {};
        // Works as a modulus only while the slot count is a power of two, which 1024 and doubling
        // keep true.
        const size_t mask = _slots.size() - 1;
        size_t i = std::hash<std::string_view>{}(name) & mask;
        for (; _slots[i].data(); i = (i + 1) & mask)
            if (_slots[i] == name) return _slots[i];
        // A name is never split: if it does not fit, the rest of the block is left unused. One
        // longer than kBlock gets a block of exactly its size.
        if (_blockUsed + name.size() > _blockSize) NewBlock(std::max(kBlock, name.size()));
        char* at = _blocks.back().get() + _blockUsed;
        std::memcpy(at, name.data(), name.size());
        _blockUsed += name.size();
        _slots[i] = std::string_view(at, name.size());
        if (++_count * 2 > _slots.size()) Grow();
        return _slots[i];
    }

private:
    static constexpr size_t kBlock = 16 * 1024;
    void NewBlock(size_t size) {
        _blocks.push_back(std::make_unique<char[]>(size));
        _blockSize = size;
        _blockUsed = 0;
    }
    // Kept at most half full; the names stay where they are.
    void Grow() {
        std::vector<std::string_view> slots(_slots.size() * 2);
        const size_t mask = slots.size() - 1;
        for (std::string_view n : _slots) {
            // A slot depends on the mask, so each name is probed for again. The old table holds no
            // duplicates, so no comparison is needed.
            if (!n.data()) continue;
            size_t i = std::hash<std::string_view>{}(n) & mask;
            while (slots[i].data()) i = (i + 1) & mask;
            slots[i] = n;
        }
        _slots.swap(slots);
    }
    std::vector<std::string_view> _slots;  // a null view is a free slot
    size_t _count = 0;
    std::vector<std::unique_ptr<char[]>> _blocks;
    size_t _blockSize = 0, _blockUsed = 0;
};

struct Voice {
    uint64_t id;
    Ref<AudioSource> source;
    std::shared_ptr<const AudioClipData> data;
    float position = 0;  // seconds into the clip
    float volumeScale = 1;
    bool loop = false;
    bool oneShot = false;
};

class AudioSystem final : public EngineSystem {
public:
    std::vector<Voice> voices;
    std::vector<AudioRecord> records;
    NameTable names;
    std::unique_ptr<AudioSink> sink;
    uint64_t nextId = 1;
    int resets = 0;

    // Room for the sounds of a fight and the whole record kept up front, so that playing a sound in a
    // level never grows a list (the record's pages are only touched as it fills).
    static constexpr size_t kVoices = 128;
    static constexpr size_t kRecords = 10000;
    AudioSystem() {
        voices.reserve(kVoices);
        records.reserve(kRecords);
    }

    static AudioSystem& Get() {
        // Registers with the engine once, on first use; until something calls Get, none of the
        // hooks below run.
        static AudioSystem* s = [] {
            static AudioSystem a;
            Engine::AddSystem(&a);
            return &a;
        }();
        return *s;
    }

    // Mute and pause give a gain of 0 without ending the voice. Negative volumes count as 0, and
    // nothing caps the top: source 0.5, scale 0.8 and listener 0.5 give 0.2.
    float Gain(const Voice& v) const {
        AudioSource* src = v.source.Get();
        if (!src || src->mute || AudioListener::pause) return 0;
        return std::max(src->volume, 0.0f) * v.volumeScale * std::max(AudioListener::volume, 0.0f);
    }

    void Start(AudioSource* src, const AudioClip* clip, float volumeScale, bool oneShot) {
        auto data = AudioClips::Data(clip);
        if (!data) return;
        Voice v{nextId++, src, data, 0, volumeScale, oneShot ? false : src->loop, oneShot};
        // At 10000 records the oldest 5000 go, so the vector stays within its reserve, but indexes
        // into Records() shift.
        if (records.size() >= kRecords) records.erase(records.begin(), records.begin() + kRecords / 2);
        // The recorded volume leaves out mute, pause and the listener's volume, which only Gain
        // applies.
        records.push_back({names.Keep(clip->name), names.Keep(src->gameObject()->name), src->volume * volumeScale, src->pitch, v.loop,
                           oneShot, Time::unscaledTime()});
        if (sink) sink->Start(v.id, data, Gain(v), src->pitch, v.loop);
        voices.push_back(std::move(v));
    }

    // The predicate also stops the voice on the sink, so the list and the sink lose it together.
    void StopSource(const AudioSource* src, bool oneShotsToo) {
        std::erase_if(voices, [&](const Voice& v) {
            bool match = v.source.Get() == src && (oneShotsToo || !v.oneShot);
            if (match && sink) sink->Stop(v.id);
            return match;
        });
    }

    // Playback time runs on unscaled time, like the sound card.
    void OnEndOfFrame() override {
        // A pause freezes positions, so paused voices neither finish nor drop out of isPlaying.
        const float dt = AudioListener::pause ? 0 : Time::unscaledDeltaTime();
        std::erase_if(voices, [&](Voice& v) {
            AudioSource* src = v.source.Get();
            bool done = !src;
            if (!done) {
                // The floor keeps a voice with zero or negative pitch moving, so that it still
                // ends.
                v.position += dt * std::max(src->pitch, 0.01f);
                const float length = v.data->length();
                if (v.position >= length) {
                    // The overshoot is kept: 1.6 s into a 1.5 s loop resumes at 0.1 s. An empty
                    // clip ends even when looped, since fmod by zero gives NaN.
                    if (v.loop && length > 0)
                        v.position = std::fmod(v.position, length);
                    else
                        done = true;
                }
            }
            if (sink) {
                if (done)
                    sink->Stop(v.id);
                else
                    sink->Update(v.id, Gain(v), src->pitch);
            }
            return done;
        });
    }
    // A scene's clips are read while it loads, not on their first play in the fight.
    void OnSceneLoaded() override {
        Resources::ForEachLoaded([](DataAsset* a) {
            if (auto* clip = dynamic_cast<AudioClip*>(a)) AudioClips::Prepare(clip);
        });
    }
    void OnShutdown() override {
        if (sink) sink->StopAll();
        voices.clear();
        records.clear();
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
};
}  // namespace

bool AudioDevice::UseSdl() {
    auto& a = AudioSystem::Get();
    if (!a.sink) a.sink = CreateSdlAudioSink();
    return a.sink != nullptr;
}
// Voices stay in the list and keep their time; they just go unheard.
void AudioDevice::UseRecorder() {
    auto& a = AudioSystem::Get();
    if (a.sink) a.sink->StopAll();
    a.sink.reset();
}
bool AudioDevice::IsSdl() { return AudioSystem::Get().sink != nullptr; }
void AudioDevice::Reset() {
    auto& a = AudioSystem::Get();
    ++a.resets;
    if (a.sink) a.sink->StopAll();
    // Also drops voices whose source is gone, which the v.source->pitch below relies on.
    std::erase_if(a.voices, [](const Voice& v) { return !v.loop || !v.source; });
    if (!a.sink) return;
    a.sink = CreateSdlAudioSink();
    if (!a.sink) {
        Log::Warning("Audio: the output did not open again after its reset; the game goes on silent");
        return;
    }
    for (Voice& v : a.voices) {
        // The sink's Start takes no offset, so the engine's clock goes back to zero with it.
        v.position = 0;
        a.sink->Start(v.id, v.data, a.Gain(v), v.source->pitch, v.loop);
    }
}
int AudioDevice::ResetCount() { return AudioSystem::Get().resets; }
const std::vector<AudioRecord>& AudioDevice::Records() { return AudioSystem::Get().records; }
void AudioDevice::ClearRecords() { AudioSystem::Get().records.clear(); }

// ---- sources

void AudioSource::Play() {
    auto& a = AudioSystem::Get();
    // Comes before the checks, so Play without a clip or on a disabled source still ends the
    // previous clip. One-shots carry on.
    a.StopSource(this, false);
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play on a disabled source", gameObject());
        return;
    }
    a.Start(this, clip.Get(), 1, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioSystem::Get().Start(this, oneShot, volumeScale, true);
}

void AudioSource::Stop() { AudioSystem::Get().StopSource(this, true); }

// One-shots count, as game code asks "is anything playing" before starting another.
bool AudioSource::isPlaying() const {
    for (const auto& v : AudioSystem::Get().voices)
        if (v.source.Get() == this) return true;
    return false;
}

float AudioSource::time() const {
    // Play stops the source's earlier clip first, so at most one voice here can match.
    for (const auto& v : AudioSystem::Get().voices)
        if (v.source.Get() == this && !v.oneShot) return v.position;
    return 0;
}

// Sources built with a scene make sure the system is there to prepare its clips.
void AudioSource::Awake() { AudioSystem::Get(); }
void AudioSource::Start() {
    if (playOnAwake && clip) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }
