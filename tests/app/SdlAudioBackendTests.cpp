// Mixing of the SDL sound output, without a sound device.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/resources/Resources.h"
#include "frontend/SdlAudioBackend.h"
#include "support/TestWorld.h"

namespace {

// Clip and output share this rate, so at pitch 1 one clip sample fills one output frame and the
// expected lengths can be counted in whole frames.
constexpr int kRate = 8000;

// A mono 16-bit PCM WAV of `frames` samples, all at `value`.
void writeWav(const std::string& file, int frames, int16_t value) {
    std::ofstream out(file, std::ios::binary);
    // The helpers copy the number's bytes as they lie in memory. WAV fields are little-endian, so
    // this relies on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes remain, plus 2 per sample,
    // so 1000 frames give 2036.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    // Bytes per second: one channel of 2-byte samples.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(value));
}

// Members are built in the order they are declared, so dir must stay above wav. SetUp writes the
// clip after that, before a test starts any voice.
class SdlAudioMix : public ::testing::Test {
protected:
    void SetUp() override { writeWav(wav, 1000, 16384); }  // 0.125 s at half scale
    engine::AudioVoice voice(uint64_t id, float volume, float pitch, bool loop) {
        engine::AudioVoice v;
        v.id = id;
        v.clip = "Sound/Half";
        v.file = wav;
        v.volume = volume;
        v.pitch = pitch;
        v.loop = loop;
        return v;
    }
    // The output is interleaved stereo, left then right, so it holds two floats per frame. Each
    // call moves the playing voices on by that many frames.
    std::vector<float> mix(int frames) {
        std::vector<float> out(2 * frames, 0.0f);
        backend.mix(out.data(), frames);
        return out;
    }
    std::string dir = testing_support::makeTempDir("audio-mix");
    std::string wav = dir + "/Half.wav";
    frontend::SdlAudioBackend backend{kRate};
};

// A sample of 16384 out of 32768 is 0.5, and volume 0.5 makes it 0.25. The second voice adds its
// full 0.5, giving 0.75. Index 4 is the left side of the third frame.
TEST_F(SdlAudioMix, VolumeScalesAndVoicesAdd) {
    backend.startVoice(voice(1, 0.5f, 1, false));
    std::vector<float> one = mix(10);
    EXPECT_NEAR(one[0], 0.25f, 0.01f);
    EXPECT_NEAR(one[1], 0.25f, 0.01f);  // mono goes to both sides
    backend.startVoice(voice(2, 1.0f, 1, false));
    EXPECT_NEAR(mix(10)[4], 0.75f, 0.01f);
    // The update finds the playing voice by its id, so reusing 2 silences that voice and leaves
    // voice 1 at 0.25.
    engine::AudioVoice quiet = voice(2, 0.0f, 1, false);
    backend.updateVoice(quiet);
    EXPECT_NEAR(mix(10)[4], 0.25f, 0.01f);
    backend.stopVoice(1);
    EXPECT_NEAR(mix(10)[4], 0.0f, 0.001f);
}

TEST_F(SdlAudioMix, PitchChangesHowFastTheClipEnds) {
    EXPECT_NEAR(backend.clipLength(*engine::Resources::audioClip("Sound/None")), 0.0f, 1e-6f);
    engine::AudioClip clip{"Sound/Half", wav, false, 0};
    EXPECT_NEAR(backend.clipLength(clip), 0.125f, 0.001f);

    // A clip of 1000 samples lasts 1000 / pitch frames: 500 at pitch 2 and 2000 at pitch 0.5.
    struct Case {
        float pitch;
        bool loop;
        int framesBeforeSilence;  // -1: still sounding after 3000 frames
    } cases[] = {{1, false, 1000}, {2, false, 500}, {0.5f, false, 2000}, {2, true, -1}};
    uint64_t id = 10;
    for (const Case& c : cases) {
        backend.startVoice(voice(id, 1, c.pitch, c.loop));
        std::vector<float> out = mix(3000);
        int silentFrom = -1;
        for (int f = 0; f < 3000; ++f)
            if (out[2 * f] == 0.0f) {
                silentFrom = f;
                break;
            }
        // Two frames of slack allow for resampling at the clip's end. A looping voice never falls
        // silent, so silentFrom keeps its -1.
        EXPECT_NEAR(silentFrom, c.framesBeforeSilence, 2) << "pitch " << c.pitch << " loop " << c.loop;
        // Stopping the voice keeps it out of the next case's mix; the id moves on afterwards.
        backend.stopVoice(id++);
    }
}

// Both voices ask to loop, so one wrongly accepted would stay in the count instead of ending by
// itself.
TEST_F(SdlAudioMix, MissingOrBrokenClipsPlayNothing) {
    std::ofstream(dir + "/Broken.wav") << "not a sound";
    engine::AudioVoice missing = voice(1, 1, 1, true), broken = voice(2, 1, 1, true);
    missing.file = "";
    broken.file = dir + "/Broken.wav";
    backend.startVoice(missing);
    backend.startVoice(broken);
    EXPECT_EQ(backend.voiceCount(), 0u);
    EXPECT_NEAR(mix(10)[0], 0.0f, 1e-6f);
}

}  // namespace
