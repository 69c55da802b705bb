/*
 * Checks playback, the recorder's log, device resets and WAV parsing by stepping the engine
 * against a recording device. A play adds one record, and the tests read the records back by
 * index, so the order of calls in a test is part of what it checks. Expected timings follow from a
 * step of 1/60 s. Wav builds small files in memory, so the parser gets both good and damaged
 * input.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <cstring>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#define RIDGELINE_ALLOCATION_COUNTER_API_ONLY
#include "support/AllocationCounter.h"

namespace {
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioDevice::UseRecorder();
    }
    void TearDown() override { EngineTest::TearDown(); }
};

// Builds a PCM WAV in memory. The samples are interleaved and always take two bytes each; bits
// only goes into the header fields, so it must be 16 for header and data to agree.
std::vector<uint8_t> Wav(int channels, int bits, int rate, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    // Sized up front and filled by offset: growing the buffer piecewise trips a false overflow warning at -O3.
    std::vector<uint8_t> b(44 + dataBytes);
    size_t at = 0;
    auto put = [&](const void* p, size_t n) {
        // An empty sample list may hand over a null pointer, which memcpy must not be given even
        // for zero bytes.
        if (n) std::memcpy(b.data() + at, p, n);
        at += n;
    };
    auto u32 = [&](uint32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    // The RIFF size leaves out the tag and the size field itself: the 44 header bytes less 8, plus
    // the data.
    u32(36 + dataBytes);
    put("WAVE", 4);
    put("fmt ", 4);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    put("data", 4);
    u32(dataBytes);
    put(samples.data(), dataBytes);
    return b;
}
}  // namespace

TEST_F(AudioTest, SourcesPlayForTheClipLengthAndTheRecorderLogsThem) {
    AudioClip* beep = AudioClips::Beep("TestBeep", 880, 0.1f);
    AudioClip* burst = AudioClips::Noise("TestBurst", 0.05f);
    EXPECT_NEAR(beep->length, 0.1f, 1e-3f);
    auto* o = SceneObject::Create("speaker");
    auto* src = o->AddComponent<AudioSource>();
    src->clip = beep;
    src->volume = 0.5f;
    Engine::RunFrames(1);  // play on awake happens at Start
    EXPECT_TRUE(src->isPlaying());
    Engine::RunFrames(8);  // 0.15 s
    EXPECT_FALSE(src->isPlaying());

    src->pitch = 0.5f;  // twice as long
    src->Play();
    // 0.1 s at half pitch lasts 0.2 s, so it still sounds after these 9 frames (0.15 s), where
    // full pitch would have ended.
    Engine::RunFrames(9);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());

    src->pitch = 1;
    src->loop = true;
    src->Play();
    src->PlayOneShot(burst, 0.5f);
    Engine::RunFrames(60);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_LT(src->time(), beep->length);
    o->SetActive(false);  // a disabled source falls silent
    EXPECT_FALSE(src->isPlaying());

    const auto& r = AudioDevice::Records();
    // Awake play, half-pitch play, loop and one-shot; an ASSERT, since the indexing below needs
    // all four.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].clip, "TestBeep");
    EXPECT_EQ(r[0].source, "speaker");
    EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(r[1].pitch, 0.5f);
    EXPECT_TRUE(r[2].loop);
    EXPECT_TRUE(r[3].oneShot);
    // The source's volume times the one-shot's own: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(r[3].volume, 0.25f);
    EXPECT_EQ(r[3].clip, "TestBurst");
}

TEST_F(AudioTest, AResetEndsTheSoundsPlayedOnceAndKeepsTheLoops) {
    auto* music = SceneObject::Create("music")->AddComponent<AudioSource>();
    music->clip = AudioClips::Beep("TestLoop", 220, 0.5f);
    music->loop = true;
    auto* click = SceneObject::Create("click")->AddComponent<AudioSource>();
    click->playOnAwake = false;
    Engine::RunFrames(1);
    click->PlayOneShot(AudioClips::Beep("TestClick", 880, 1.0f));
    ASSERT_TRUE(music->isPlaying() && click->isPlaying());
    const int before = AudioDevice::ResetCount();
    // No frame passes between the one-shot and the reset, so the click's silence comes from the
    // reset and not from its 1 s running out.
    AudioDevice::Reset();
    EXPECT_EQ(AudioDevice::ResetCount(), before + 1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(click->isPlaying());
    Engine::RunFrames(60);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, WavFilesParseAndBadOnesAreRefused) {
    AudioClipData d;
    ASSERT_TRUE(AudioClips::ParseWav(Wav(2, 16, 22050, {16384, 0, -32768, -32768}), d));
    EXPECT_EQ(d.sampleRate, 22050);
    ASSERT_EQ(d.samples.size(), 2u);
    // (16384 + 0) / 2 = 8192, and 8192 / 32768 = 0.25.
    EXPECT_NEAR(d.samples[0], 0.25f, 1e-4f);  // stereo mixed down
    EXPECT_NEAR(d.samples[1], -1.0f, 1e-4f);

    auto truncated = Wav(1, 16, 44100, {1, 2, 3, 4});
    // Leaves 5 of the 8 data bytes that the header still promises.
    truncated.resize(truncated.size() - 3);
    EXPECT_FALSE(AudioClips::ParseWav(truncated, d));
    EXPECT_FALSE(AudioClips::ParseWav({'R', 'I', 'F', 'F'}, d));
    auto notPcm = Wav(1, 16, 44100, {1, 2});
    // Byte 20 is the low byte of the format tag, after 12 bytes of RIFF header and 8 of chunk
    // header.
    notPcm[20] = 2;  // ADPCM
    EXPECT_FALSE(AudioClips::ParseWav(notPcm, d));

    // A clip asset whose file is missing logs once and still sounds.
    LogCapture capture;
    AudioClip missing;
    missing.name = "Missing";
    missing.file = "sounds/does-not-exist.wav";
    auto data = AudioClips::Data(&missing);
    ASSERT_TRUE(data);
    EXPECT_GT(data->samples.size(), 0u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "does-not-exist.wav"));
}

// A fight plays sounds for as long as it lasts: once its clip is read, playing one (a hundred at once, the
// record of every sound growing all the while) allocates nothing, names too long to fit in a string's own
// room included.
TEST_F(AudioTest, PlayingAReadClipAllocatesNothing) {
    AudioClip* shot = AudioClips::Noise("TestShotOfAFarAwayRifle", 1.0f);
    auto* src = SceneObject::Create("BulletImpactsManager")->AddComponent<AudioSource>();
    // Played once outside the counted scope, so that reading the clip is not charged to the loop;
    // it is also the extra record that makes 101 below.
    src->PlayOneShot(shot);
    Engine::Step();
    unsigned long long allocations = 0;
    {
        AllocationCounter::Scope counting;
        for (int i = 0; i < 100; ++i) src->PlayOneShot(shot);
        allocations = counting.Allocations();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(AudioDevice::Records().size(), 101u);
    EXPECT_EQ(AudioDevice::Records().back().clip, "TestShotOfAFarAwayRifle");
    EXPECT_EQ(AudioDevice::Records().back().source, "BulletImpactsManager");
    EXPECT_TRUE(src->isPlaying());
}
