/*
 * Fits the camera, wraps text and pulses a hand, each once when its object starts. The camera's
 * own field of view is taken as right for a 9:16 screen and rescaled from there, so CameraMake
 * depends on the values start stores first. RegisterScreenBehaviours ties each class to the type
 * name that scene data uses.
 */
#include "core/ui/ScreenBehaviours.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Graphic.h"

void ScreenSizeMake::start() {
    // Drops any value set earlier, so the CameraMake call below leaves the position as it is.
    adaptPosition = 0;
    engine::GameObject* cameraObject = world().find("MainCamera");
    engine::Camera* camera = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
    MainCamera = camera;
    if (!camera) {
        engine::logWarning("screen", "no MainCamera to fit to the screen");
        return;
    }
    CameraPos = cameraObject->position();
    Rate = 0.5625f;
    defaultHeight = camera->fieldOfView();
    defaultWidth = defaultHeight * Rate;
    CameraMake();
}

void ScreenSizeMake::CameraMake() {
    engine::Camera* camera = MainCamera.get();
    if (!camera || camera->aspect() <= 0) return;
    // With a designed angle of 60, defaultWidth is 33.75. A 1:2 screen (aspect 0.5) then gets
    // 67.5, and a 9:16 screen gets 60 again.
    float fov = defaultWidth / camera->aspect();
    camera->setFieldOfView(fov);
    camera->gameObject()->setPosition(
        {CameraPos.x, CameraPos.y + (defaultHeight - fov) * float(adaptPosition), CameraPos.z});
}

void AutoWrapText::start() {
    if (!textComponent) textComponent = getComponent<engine::Text>();
    WrapText();
}

void AutoWrapText::WrapText() {
    engine::Text* text = textComponent.get();
    if (!text) return;
    text->setText(Wrap(text->text(), maxCharactersPerLine));
}

namespace {
std::string TrimEnd(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}
}  // namespace

// With a limit of 6, "aaa bb cc" becomes "aaa" and "bb cc": "aaa " plus "bb" makes 6, which is not
// under the limit. Line feeds already in the text count as part of a word and do not restart the
// count.
std::string AutoWrapText::Wrap(const std::string& text, int maxCharacters) {
    std::string line, result;
    size_t from = 0;
    while (true) {
        size_t space = text.find(' ', from);
        std::string word = text.substr(from, space == std::string::npos ? std::string::npos : space - from);
        if (engine::text::utf16Length(line + word) < size_t(std::max(maxCharacters, 0))) {
            line += word + " ";
        } else {
            result += TrimEnd(line) + "\n";
            line = word + " ";
        }
        // Tested after the word is placed, so the last word, which no space follows, still gets
        // its line.
        if (space == std::string::npos) break;
        from = space + 1;
    }
    return result + TrimEnd(line);
}

void HandScaleAni::start() {
    world().service<engine::TweenRunner>().scale(gameObject(), 1.2f, 0.4f)
        ->setEase(engine::Ease::OutQuad)
        .setLoops(-1, engine::LoopType::Yoyo);
}

void RegisterScreenBehaviours() {
    using engine::Component;
    using engine::GameObject;
    using nlohmann::json;
    engine::Resources::registerComponent(
        "ScreenSizeMake", [](GameObject& o, const json&) -> Component* { return o.addComponent<ScreenSizeMake>(); });
    engine::Resources::registerComponent("AutoWrapText", [](GameObject& o, const json& j) -> Component* {
        auto* c = o.addComponent<AutoWrapText>();
        // A missing key gives 30; a value that is not a number makes the JSON library throw.
        c->maxCharactersPerLine = j.value("maxCharactersPerLine", 30);
        return c;
    });
    engine::Resources::registerComponent(
        "HandScaleAni", [](GameObject& o, const json&) -> Component* { return o.addComponent<HandScaleAni>(); });
    engine::Resources::registerComponent(
        "BackButton", [](GameObject& o, const json&) -> Component* { return o.addComponent<BackButton>(); });
}
