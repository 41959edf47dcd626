/*
 * Connects the two volume sliders to the manager's volumes. On start it finds the controls by
 * name, shows the current values and adds the listeners. While a slider moves, the manager's value
 * and the percent text follow; on release the value is saved and a click is played. A reward
 * view's sound goes through the same manager, and without a live manager none of this does
 * anything.
 */
#include "core/sound/Sound.h"

#include <cmath>
#include <string>

#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace {

// Cuts off the fraction instead of rounding: 0.456 shows as 45.
std::string Percent(float value) { return std::to_string(static_cast<int>(value * 100)); }

// Gives null when the root, group, child or component is missing, so a panel lacking a control
// still works with the rest.
template <class T>
T* Under(engine::GameObject* root, const char* group, const char* name) {
    engine::GameObject* g = root ? root->findChild(group) : nullptr;
    engine::GameObject* o = g ? g->findChild(name) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void Sound::start() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::GameObject* root = gameObject();
    BGMSlider = Under<engine::Slider>(root, "Sound_BGM", "SliderN");
    SFXSlider = Under<engine::Slider>(root, "Sound_SFX", "SliderN");
    BGMNumberText = Under<engine::Text>(root, "Sound_BGM", "BGMNumberText");
    SoundNumberText = Under<engine::Text>(root, "Sound_SFX", "SoundNumberText");
    if (SoundNumberText) SoundNumberText->setText(Percent(s->SFXVolume));
    if (BGMNumberText) BGMNumberText->setText(Percent(s->BGMVolume));

    auto bind = [this](engine::Slider* slider, int kind, float value) {
        if (!slider) return;
        slider->onValueChanged.add([this, slider, kind](float) { MusicSliderBarTouch(slider, kind); });
        engine::GameObject* obj = slider->gameObject();
        auto* trigger = obj->getComponent<engine::EventTrigger>();
        if (!trigger) trigger = obj->addComponent<engine::EventTrigger>();
        trigger->pointerUp.add([this, slider, kind](const engine::PointerEvent&) { MusicSliderBarTouchEnd(slider, kind); });
        slider->setValue(value);
    };
    bind(BGMSlider, 0, s->BGMVolume);
    bind(SFXSlider, 1, s->SFXVolume);
}

void Sound::MusicSliderBarTouch(engine::Slider* slider, int kind) {
    Singleton* s = Singleton::instance;
    if (!s || !slider) return;
    float v = slider->value();
    if (kind == 1) {
        s->SFXVolume = v;
        if (SoundNumberText) SoundNumberText->setText(Percent(v));
    } else {
        s->BGMVolume = v;
        if (BGMNumberText) BGMNumberText->setText(Percent(v));
        // Music is already playing, so its source is updated at once, with the same factor as in
        // SoundSetup. Effects take their volume when they are played.
        if (engine::AudioSource* bgm = s->BGMsource.get()) bgm->setVolume(s->BGMVolume * s->BGMVolumeC);
    }
}

void Sound::MusicSliderBarTouchEnd(engine::Slider* /*slider*/, int kind) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    if (kind == 1) s->SaveVolume(s->SFXVolume_Key, s->SFXVolume);
    else s->SaveVolume(s->BGMVolume_Key, s->BGMVolume);
    // Comes after the volume has been updated, so the click lets the player hear the new effect
    // level: a slider at 0.5 plays it at 0.3.
    s->ButtonSoundSFX();
}

void RewardSound::onEnable() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->PlaySFX(s->SoundName_SFX[eSound_보상획득], s->SFXVolume, false, 1);
    s->BackButton_RewardGet = true;
}
