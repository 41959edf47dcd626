#pragma once
// Behaviours of the sound settings: the settings panel's two volume sliders, and the coin sound
// of a reward view.

#include "engine/scene/Behaviour.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

// Under its object: "Sound_BGM" with "SliderN" and "BGMNumberText", "Sound_SFX" with "SliderN"
// and "SoundNumberText". A value is saved when the finger lifts, not while it moves.
class Sound : public engine::Behaviour {
public:
    void start() override;
    // kind 0 = music, 1 = effects.
    void MusicSliderBarTouch(engine::Slider* slider, int kind);
    void MusicSliderBarTouchEnd(engine::Slider* slider, int kind);

    engine::Slider* BGMSlider = nullptr;
    engine::Slider* SFXSlider = nullptr;
    engine::Text* BGMNumberText = nullptr;
    engine::Text* SoundNumberText = nullptr;
};

// Plays the coin sound whenever its reward view opens, and lets the lobby's back key close it.
class RewardSound : public engine::Behaviour {
public:
    void onEnable() override;
};
