/*
 * Builds widget objects in layers: MakeButton starts from MakeImage, and MakeImage and MakeText
 * start from MakeRect, which creates the object under its parent. The parent is used without a
 * check and must exist. Returned pointers are for further setup only, since the world or the
 * parent holds the object.
 */
#include "core/ui/UiBuild.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ui {

using engine::GameObject;

void AddCanvas(GameObject* o, int sortingOrder) {
    o->addComponent<engine::RectTransform>();
    auto* canvas = o->addComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = o->addComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    // Zero scales by width alone: a 1080 x 2400 screen gets 1.5 pixels per unit and a canvas 720
    // wide and 1600 high.
    scaler->setMatchWidthOrHeight(0);
}

GameObject* MakeCanvas(engine::World& world, const std::string& name, int sortingOrder) {
    GameObject* o = world.createObject(name);
    AddCanvas(o, sortingOrder);
    return o;
}

GameObject* MakeRect(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size) {
    GameObject* o = parent->world().createObject(name, parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(pos);
    return o;
}

GameObject* MakeFullRect(GameObject* parent, const std::string& name) {
    GameObject* o = parent->world().createObject(name, parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    // With the anchors on opposite corners, sizeDelta is the difference from the parent's size, so
    // zero means exactly as large, also after the parent is resized.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->setAnchoredPosition({0, 0});
    return o;
}

engine::Image* MakeImage(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                         engine::Color color, const std::string& sprite) {
    GameObject* o = MakeRect(parent, name, pos, size);
    auto* img = o->addComponent<engine::Image>();
    img->setColor(color);
    // Without a sprite name the image keeps no sprite of its own choosing and shows through its
    // colour.
    if (!sprite.empty()) img->setSprite(sprite);
    return img;
}

engine::Text* MakeText(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                       const std::string& text, int fontSize, engine::TextAnchor align, engine::Color color) {
    GameObject* o = MakeRect(parent, name, pos, size);
    auto* t = o->addComponent<engine::Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->alignment = align;
    t->setColor(color);
    return t;
}

engine::Button* MakeButton(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                           engine::Color color, const std::string& label, int fontSize) {
    engine::Image* img = MakeImage(parent, name, pos, size, color);
    auto* b = img->gameObject()->addComponent<engine::Button>();
    // The label fills the button's whole size and so is centred on it. An empty label makes no
    // child, so a caller that wants to fill "Text" later must pass at least a space.
    if (!label.empty()) MakeText(img->gameObject(), "Text", {0, 0}, size, label, fontSize);
    return b;
}

}  // namespace ui
