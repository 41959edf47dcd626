// The lobby tutorial as data: "TutorialRoot" with the chat bubble, the highlight frame, the hand
// and one touch blocker per step, each with a hole its step points at.

#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchHole.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;

void TutorialObjectsMake(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "TutorialRoot", 350);
    GameObject* tutorial = ui::MakeFullRect(root, "Tutorial");
    tutorial->setActive(false);
    // The blockers first, so the bubble, the frame and the hand draw over them.
    GameObject* blocks = ui::MakeFullRect(tutorial, "TouchBlock");
    for (int i = 0; i < 3; ++i) {
        engine::Image* block = ui::MakeImage(blocks, "Block" + std::to_string(i), {0, 0}, {720, 1280}, Color(0, 0, 0, 0));
        block->gameObject()->addComponent<engine::TouchHole>();
        block->gameObject()->setActive(false);
    }
    GameObject* chat = ui::MakeFullRect(tutorial, "TextBack");
    ui::MakeButton(chat, "TouchImage", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.55f));
    GameObject* text = ui::MakeRect(tutorial, "TutorialText", {0, -330}, {640, 220});
    GameObject* bubble = ui::MakeImage(text, "Bubble", {0, 0}, {640, 220}, Color::bytes(250, 246, 232))->gameObject();
    bubble->getComponent<engine::Image>()->raycastTarget = false;
    engine::Text* line = ui::MakeText(bubble, "Text", {0, 0}, {600, 190}, "", 28, engine::TextAnchor::MiddleCenter,
                                      Color::bytes(40, 36, 30));
    engine::LocalizedText::ensure(*line->gameObject()).setTerm("MainScene_Tutorial_Chat");
    engine::Image* frame = ui::MakeImage(tutorial, "TutorialPoint", {0, 0}, {100, 100}, Color::bytes(255, 220, 80, 140));
    frame->raycastTarget = false;
    frame->gameObject()->setActive(false);
    // The fingertip is the hand's pivot, so the hand hangs below the point it touches.
    engine::Image* hand = ui::MakeImage(tutorial, "HandImage", {0, 0}, {70, 90}, Color::bytes(250, 210, 170), "5UI/Lobby/Hand");
    hand->raycastTarget = false;
    if (auto* rt = hand->gameObject()->getComponent<engine::RectTransform>()) rt->pivot = {0.5f, 1.0f};
}
