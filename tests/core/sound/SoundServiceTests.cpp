/*
 * Checks sound effects, music and the volume panel on a world whose login scene creates the
 * Singleton. The tests call the Singleton or move the panel's sliders, then look at the audio
 * sources, at the null backend's list of what was played, and at the save file. The constructor
 * has to load the scene and run a frame before the helpers are used, since they go through
 * Singleton::instance.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "core/sound/Sound.h"
#include "core/sound/SoundSlots.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "platform/save/SaveStore.h"
#include "support/TestWorld.h"

namespace {

struct SoundWorld {
    testing_support::TestWorld w;
    SoundWorld() {
        // The scene is registered first because loadScene finds it by this name.
        w->registerScene("LoginScene", [](engine::World& world, engine::Scene&) {
            world.createObject("Singleton")->addComponent<Singleton>();
        });
        w->loadScene("LoginScene");
        w.frames(1);
    }
    Singleton& S() { return *Singleton::instance; }
    engine::NullBackend& played() { return *w->service<engine::Mixer>().nullBackend(); }
    engine::AudioSource* source(int i) { return S().SFXsource[i].get(); }
};

}  // namespace

TEST(SoundService, StartUpLoadsEverySlotAndStartsTheMusic) {
    SoundWorld f;
    Singleton& s = f.S();
    EXPECT_EQ(s.SoundName_SFX[eSound_ButtonTouch], "Click (21)");
    EXPECT_EQ(s.SoundName_SFX[eSound_패배], "You Lose (5)");
    for (int i = 0; i < eSound_Count; ++i) {
        // ASSERT, since the next checks dereference the clip.
        ASSERT_TRUE(s.SFXs[i]) << i;
        // Every slot has a sound file, so the window build plays something for it.
        EXPECT_FALSE(s.SFXs[i]->placeholder) << s.SoundName_SFX[i];
        EXPECT_GT(s.SFXs[i]->length, 0.05f) << s.SoundName_SFX[i];
    }
    ASSERT_EQ(s.SFXsource.size(), 8u);
    engine::AudioSource* bgm = s.BGMsource.get();
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_TRUE(bgm->loop());
    // Expects 0.2: a volume of 0.5 times a music factor of 0.4. The slider test below meets the
    // same factor.
    EXPECT_FLOAT_EQ(bgm->volume(), 0.5f * 0.4f);
    EXPECT_EQ(bgm->clipName(), "Country Title Loop");

    // The battle asks for the same clip: the music carries on where it is.
    f.w.frames(20);
    // After 20 frames the position is past zero, so a restart would show. No frame runs between
    // the two readings, which is why they can be compared exactly.
    float at = bgm->time();
    s.ChangeBGM("Country Title Loop");
    EXPECT_FLOAT_EQ(bgm->time(), at);
    s.ChangeBGM("No Such Music");
    EXPECT_TRUE(bgm->isPlaying());

    // Emptied so that the size check counts just what ButtonSoundSFX starts.
    f.played().clear();
    s.ButtonSoundSFX();
    ASSERT_EQ(f.played().played().size(), 1u);
    EXPECT_NE(f.played().played()[0].clip.find("Click (21)"), std::string::npos);
    EXPECT_FLOAT_EQ(f.played().played()[0].volume, 0.5f * 0.6f);
}

TEST(SoundService, ANinthEffectTakesTheSourceNearestItsEnd) {
    SoundWorld f;
    Singleton& s = f.S();
    // Eight effects from slots 20 to 27 occupy all eight sources, so the next one has to take a
    // source that is still playing.
    for (int i = 0; i < 8; ++i) s.PlaySFX(s.SoundName_SFX[20 + i], 0.5f, false, 1);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(f.source(i)->isPlaying());
    // Source 5 has played the largest share of its clip.
    for (int i = 0; i < 8; ++i) f.source(i)->setTime(f.source(i)->length() * (i == 5 ? 0.9f : 0.2f));
    // Source 5 stands at 90% of its clip and the others at 20%, so source 5 is the one replaced,
    // and its new clip plays from the beginning.
    s.PlaySFX("You Win (1)", 0.5f, false, 1);
    EXPECT_EQ(f.source(5)->clipName(), "You Win (1)");
    EXPECT_LT(f.source(5)->time(), 0.01f);

    // A name no slot holds changes nothing.
    std::vector<std::string> before;
    for (int i = 0; i < 8; ++i) before.push_back(f.source(i)->clipName());
    s.PlaySFX("Not A Clip", 0.5f, false, 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f.source(i)->clipName(), before[i]);

    // With every source looping, source 0 is taken and its loop ends.
    for (int i = 0; i < 8; ++i) s.PlaySFX(s.SoundName_SFX[30 + i], 0.5f, true, 1);
    // Set on each source directly, so the step below does not depend on which sources the eight
    // looped calls took.
    for (int i = 0; i < 8; ++i) f.source(i)->setLoop(true);
    s.PlaySFX("Pop (1)", 0.5f, false, 1);
    EXPECT_EQ(f.source(0)->clipName(), "Pop (1)");
    EXPECT_FALSE(f.source(0)->loop());
}

TEST(SoundService, VolumeSlidersShowAtOnceAndSaveWhenTheFingerLifts) {
    SoundWorld f;
    Singleton& s = f.S();
    // The two volumes differ, so a slider or text wired to the wrong one would show. They are set
    // before Sound is added because its texts are expected to show them after the first frame.
    s.SFXVolume = 0.5f;
    s.BGMVolume = 0.8f;
    engine::GameObject* panel = f.w->createObject("SoundPanel");
    engine::Slider* sliders[2];
    engine::Text* texts[2];
    // Index 0 is the music and 1 the effects, in these arrays and in the second argument of
    // MusicSliderBarTouchEnd.
    const char* groups[2] = {"Sound_BGM", "Sound_SFX"};
    const char* textNames[2] = {"BGMNumberText", "SoundNumberText"};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* g = f.w->createObject(groups[i], panel);
        sliders[i] = f.w->createObject("SliderN", g)->addComponent<engine::Slider>();
        texts[i] = f.w->createObject(textNames[i], g)->addComponent<engine::Text>();
    }
    // Sound is handed no pointers to the sliders and texts, so the whole tree stands under its
    // names before the component is added.
    panel->addComponent<Sound>();
    f.w.frames(1);
    EXPECT_EQ(texts[0]->text(), "80");
    EXPECT_EQ(texts[1]->text(), "50");

    const auto file = std::filesystem::path(f.w->device().userDir()) / SavedFields::SaveFileName;
    // Opens the file anew on each call, so it sees what has been written to disk and not what is
    // held in memory. A missing key reads as -1, which no volume used here can be.
    auto saved = [&](const char* key) { return platform::save::SaveStore(file).load<float>(key, -1); };
    sliders[0]->setValue(0.734f);
    EXPECT_EQ(texts[0]->text(), "73");
    // 0.734 * 0.4 = 0.2936: the music follows the slider at once, before anything is saved.
    EXPECT_NEAR(s.BGMsource->volume(), 0.2936f, 1e-5);
    EXPECT_FLOAT_EQ(saved("BGMVolumeKey"), -1);  // not while the finger moves

    auto* sound = panel->getComponent<Sound>();
    sound->MusicSliderBarTouchEnd(sliders[0], 0);
    EXPECT_FLOAT_EQ(saved("BGMVolumeKey"), 0.734f);
    sliders[1]->setValue(0.25f);
    sound->MusicSliderBarTouchEnd(sliders[1], 1);
    EXPECT_FLOAT_EQ(saved("SFXVolumeKey"), 0.25f);
    EXPECT_FLOAT_EQ(s.SFXVolume, 0.25f);
}
