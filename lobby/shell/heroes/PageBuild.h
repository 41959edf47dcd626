/*
 * Builds recurring interface pieces in code: labels, pictures, buttons, a scroll view, a row of
 * tabs and titled list roots. Each builder creates its objects under the given parent, and most
 * return the new object so that calls can be nested, as when a picture is built, then hidden.
 * Texts start blank or are tied to a localisation term. The child names and the nesting set here
 * are what page code has to use to find the parts again, so changing one means changing the
 * lookups as well.
 */
#pragma once
// Pieces the collection pages are built from (both card pages share their looks).

#include <string>

#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace page_build {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Channels run from 0 to 255 and the fourth is the opacity, so 245 leaves the panel about 96
// percent opaque.
inline const Color kPanel = Color::bytes(32, 40, 52, 245);
inline const Color kDark = Color::bytes(22, 26, 34);
inline const Color kButton = Color::bytes(70, 120, 200);
inline const Color kGreen = Color::bytes(60, 170, 90);
inline const Color kClose = Color::bytes(120, 60, 60);

// Returns its argument so that it can wrap a build call. The object must not be null.
inline GameObject* Hidden(GameObject* o) {
    o->setActive(false);
    return o;
}

// Replaces the position the object was built with and sets depth to 0, then returns the object for
// further nesting.
inline GameObject* At(GameObject* o, float x, float y) {
    o->setLocalPosition({x, y, 0});
    return o;
}

// Accepts null because TermButton passes it the result of a lookup by name.
inline void Term(GameObject* o, const char* term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}

// The label takes no raycasts, so a press on the text reaches the button beneath it.
inline engine::Text* Label(GameObject* parent, const char* name, Vector2 pos, Vector2 size, int fontSize,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, Color color = Color::white()) {
    engine::Text* t = ui::MakeText(parent, name, pos, size, "", fontSize, align, color);
    t->raycastTarget = false;
    return t;
}

inline GameObject* Picture(GameObject* parent, const char* name, Vector2 pos, Vector2 size, Color color,
                    const std::string& sprite = "") {
    engine::Image* i = ui::MakeImage(parent, name, pos, size, color, sprite);
    i->raycastTarget = false;
    return i->gameObject();
}

inline GameObject* TermButton(GameObject* parent, const char* name, Vector2 pos, Vector2 size, Color color, const char* term,
                       int fontSize = 24) {
    // The caption is a blank placeholder until the term is attached to the button's child named
    // "Text".
    engine::Button* b = ui::MakeButton(parent, name, pos, size, color, " ", fontSize);
    Term(b->gameObject()->findChild("Text"), term);
    return b->gameObject();
}

inline GameObject* CloseButton(GameObject* parent, const char* name, Vector2 pos) {
    return ui::MakeButton(parent, name, pos, {64, 64}, kClose, "X", 28)->gameObject();
}

// A scroll view whose first child is the viewport and whose viewport's first child the content.
inline GameObject* ScrollView(GameObject* parent, const char* name, Vector2 pos, Vector2 size, float contentHeight) {
    GameObject* view = ui::MakeRect(parent, name, pos, size);
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    GameObject* content = ui::MakeRect(port, "Content", {0, 0}, {size.x, contentHeight});
    // With the pivot at the top centre, a change of height moves the bottom edge and leaves the
    // top where it is.
    engine::ensureRectTransform(*content).pivot = {0.5f, 1};
    // Puts the content's top on the viewport's top edge: in a view 600 high that is y = 300, half
    // the height above the centre.
    At(content, 0, size.y / 2);
    scroll->setViewport(port);
    scroll->setContent(content);
    return view;
}

// A tab row: three preset tabs, each with its number "NText" and its "Focus" bar.
inline GameObject* PresetTabs(GameObject* parent, Color focus) {
    GameObject* menu = ui::MakeRect(parent, "TapMenu_1", {0, 0}, {400, 70});
    GameObject* grid = ui::MakeRect(menu, "TapGrid", {0, 0}, {400, 70});
    for (int i = 0; i < 3; ++i) {
        // The tabs stand at x = -130, 0 and 130. At 120 wide they leave gaps of 10 and span -190
        // to 190, inside the row's 400.
        GameObject* tab = ui::MakeButton(grid, "Tab" + std::to_string(i), {-130.0f + 130.0f * float(i), 0}, {120, 60},
                                         Color::bytes(40, 56, 80))
                              ->gameObject();
        Label(tab, "NText", {0, 4}, {120, 50}, 28);
        // The bar covers y = -30 to -22, along the bottom edge of the 60-high tab. It starts
        // hidden, so no tab looks selected until the page shows one.
        Hidden(Picture(tab, "Focus", {0, -26}, {110, 8}, focus));
    }
    return menu;
}

// A list under a root: the root holds its "BackImage" (sized by the code), a title and the list.
inline void ListRoot(GameObject* content, const char* root, const char* list, const char* title, float y) {
    GameObject* r = At(ui::MakeRect(content, root, {0, 0}, {720, 100}), 0, y);
    Picture(r, "BackImage", {0, 0}, {700, 350}, Color::bytes(26, 32, 42, 230));
    // The title sits 40 above the root's origin, where the list is placed.
    GameObject* label = At(Label(r, "TitleText", {0, 0}, {400, 40}, 24)->gameObject(), 0, 40);
    Term(label, title);
    At(ui::MakeRect(r, list, {0, 0}, {720, 10}), 0, 0);
}

}  // namespace page_build
