/*
 * Plays clips through AudioSource in a test world and checks them twice, on the source and in the
 * NullBackend behind the world's Mixer. The backend keeps played(), a history of accepted plays
 * that grows, and voices(), the ones still alive. A fixture first writes a one-second sound into a
 * temporary data folder and points Resources at it. Playback advances as world.frames() steps the
 * world by 1/60 s a frame, so positions follow from a frame count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/resources/Resources.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A data folder holding "Sfx/Beep.wav", a PCM file header that says one second.
struct SoundData {
    // Read before the constructor body changes the root, so the destructor can put the old one
    // back.
    std::string previous = Resources::dataRoot();
    std::string dir = testing_support::makeTempDir("audio-data");
    SoundData() {
        std::filesystem::create_directories(dir + "/Sfx");
        unsigned char h[44] = {};
        // Stores a value low byte first whatever the host's byte order: 8000 is 0x1F40 and becomes
        // 40 1F 00 00.
        auto put32 = [&](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
        };
        std::memcpy(h, "RIFF", 4);
        // The RIFF size leaves out the first 8 bytes: 36 more header bytes plus 8000 of sound.
        put32(4, 36 + 8000);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        put32(16, 16);
        // The 16-bit fields here get only their low byte; the high one is already 0 from the
        // initialiser.
        h[20] = 1;  // PCM
        h[22] = 1;  // mono
        put32(24, 8000);  // samples per second
        put32(28, 8000);  // bytes per second
        h[32] = 1;
        h[34] = 8;
        std::memcpy(h + 36, "data", 4);
        // 8000 data bytes at 8000 bytes per second make the one second. The samples themselves are
        // never written, so the length has to come from the header.
        put32(40, 8000);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before a clip can be loaded from it.
        std::ofstream(dir + "/Sfx/Beep.wav", std::ios::binary).write(reinterpret_cast<char*>(h), sizeof h);
        Resources::setDataRoot(dir);
    }
    ~SoundData() {
        Resources::setDataRoot(previous);
        std::filesystem::remove_all(dir);
    }
};

// Member order matters: data is built before the world and destroyed after it, so the folder and
// the data root outlast every object in the world.
struct AudioFixture : ::testing::Test {
    SoundData data;
    TestWorld world;
    GameObject* obj = world->createObject("Speaker");
    AudioSource* source = obj->addComponent<AudioSource>();
    NullBackend& backend() { return *world->service<Mixer>().nullBackend(); }
};

}  // namespace

TEST_F(AudioFixture, PlaysAreRecordedAndPlaceholdersStopAtOnce) {
    auto missing = Resources::audioClip("5Sound/SFX/Nothing");
    ASSERT_TRUE(missing->placeholder);
    source->setClip(missing);
    source->setVolume(0.5f);
    source->setPitch(1.2f);
    source->play();
    // A placeholder that does not loop is over at once, yet the play still counts as recorded.
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(backend().played().size(), 1u);
    const auto& p = backend().played()[0];
    EXPECT_EQ(p.clip, "5Sound/SFX/Nothing");
    EXPECT_FLOAT_EQ(p.volume, 0.5f);
    EXPECT_FLOAT_EQ(p.pitch, 1.2f);
    EXPECT_FALSE(p.loop);
    EXPECT_EQ(source->clipName(), "Nothing");

    source->setLoop(true);  // a looping placeholder keeps playing, standing at 0
    source->play();
    world.frames(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);

    source->playOneShot(Resources::audioClip("Sfx/Beep"), 0.5f);
    ASSERT_EQ(backend().played().size(), 3u);
    EXPECT_TRUE(backend().played()[2].oneShot);
    // The one-shot's own 0.5 is multiplied by the source volume 0.5, giving 0.25.
    EXPECT_FLOAT_EQ(backend().played()[2].volume, 0.25f);
    EXPECT_EQ(source->oneShotCount(), 1u);
    // 61 frames are just over a second, enough to pass the end of the one-second clip even at
    // pitch 1.
    world.frames(61);
    EXPECT_EQ(source->oneShotCount(), 0u);

    obj->setActive(false);
    source->play();  // refused: nothing is recorded
    EXPECT_EQ(backend().played().size(), 3u);
}

// One second of sound at pitch 2 lasts half a second of real time, whatever the time scale.
TEST_F(AudioFixture, PlaybackMovesInRealTimeTimesPitchAndEndsAtTheClipLength) {
    source->setClip(Resources::audioClip("Sfx/Beep"));
    EXPECT_FLOAT_EQ(source->length(), 1.0f);
    source->setPitch(2);
    // Scaled time stands still from here on, so any progress below must come from real time.
    world->time().timeScale = 0;
    source->play();
    // 15 frames are 0.25 s, and pitch 2 doubles that to 0.5 s of the clip.
    world.frames(15);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    EXPECT_TRUE(source->isPlaying());
    // Another 15 frames reach 1.0, the clip length: the source stops, rewinds to 0 and its voice
    // goes.
    world.frames(15);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    EXPECT_TRUE(backend().voices().empty());

    source->setLoop(true);
    source->play();
    // 45 frames at pitch 2 cover 1.5 s of sound, which wraps in the one-second loop to 0.5.
    world.frames(45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    source->pause();
    world.frames(30);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    source->unPause();
    // The new time shows in the backend's voice without a frame in between.
    source->setTime(0.25f);
    ASSERT_EQ(backend().voices().size(), 1u);
    EXPECT_FLOAT_EQ(backend().voices()[0].time, 0.25f);
    EXPECT_FALSE(backend().voices()[0].paused);
    source->stop();
    EXPECT_TRUE(backend().voices().empty());
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioFixture, TemplateSourcePlaysOnAwakeStopsWhenSwitchedOffAndDescribesItself) {
    // Comes before the template is built, because the JSON names its component only by a type
    // string.
    registerAudioComponents();
    nlohmann::json node = nlohmann::json::parse(R"({
        "name": "Effect",
        "components": [ { "type": "AudioSource", "clip": "Sfx/Beep", "loop": true, "volume": 0.3 } ] })");
    GameObject* effect = world->adopt(Resources::buildFromJson(*world, node, "Effect"));
    auto* s = effect->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    // The template has no entry asking for play and no frame has run: the source starts by itself.
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(backend().played().size(), 1u);
    EXPECT_FLOAT_EQ(backend().played()[0].volume, 0.3f);
    EXPECT_TRUE(backend().played()[0].loop);

    nlohmann::json dump;
    s->describe(dump);
    EXPECT_EQ(dump["audioSources"][0]["clip"], "Sfx/Beep");
    EXPECT_EQ(dump["audioPlaying"], true);

    effect->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(backend().voices().empty());
    // Switching on starts a new play instead of resuming the old voice, hence the second record.
    effect->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(backend().played().size(), 2u);

    // The clip loops and would not end by itself, so an empty voice list shows that destruction
    // ended it.
    world->destroy(effect);
    world.frames(1);
    EXPECT_TRUE(backend().voices().empty());
}
