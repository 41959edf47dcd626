#pragma once
// Small behaviours that scenes attach to their objects (in code or by scene data under their own
// type names). Each does its work once when its object starts.
//   ScreenSizeMake  fits the main camera's field of view to the screen's aspect ratio, so the
//                   view keeps the width designed for a 9:16 screen (not on the battle camera,
//                   which sets its own)
//   AutoWrapText    breaks the text on its object into lines under 30 characters at spaces
//   HandScaleAni    a pulse without end (the tutorial's pointing hand)
//   BackButton      a marker with no behaviour

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine

class ScreenSizeMake : public engine::Behaviour {
public:
    // 0 keeps the camera where it is; 1 would move it up by what the field of view grew.
    int adaptPosition = 0;
    float defaultWidth = 0;
    float defaultHeight = 0;
    // The reference width / height (9:16).
    float Rate = 0.5625f;
    engine::Weak<engine::Camera> MainCamera;
    engine::Vector3 CameraPos;

    void start() override;
    void CameraMake();
};

class AutoWrapText : public engine::Behaviour {
public:
    int maxCharactersPerLine = 30;
    engine::Weak<engine::Text> textComponent;

    void start() override;
    void WrapText();
    // The wrapping itself: words go on a line while the line (its trailing space included) plus
    // the word stays under `maxCharacters` 16-bit units; a word that alone reaches it gets a line
    // of its own (the text then starts with an empty line when it is the first word).
    static std::string Wrap(const std::string& text, int maxCharacters);
};

class HandScaleAni : public engine::Behaviour {
public:
    void start() override;
};

class BackButton : public engine::Behaviour {};

// Lets scene data name these behaviours as components.
void RegisterScreenBehaviours();
