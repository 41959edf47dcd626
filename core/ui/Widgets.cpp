/*
 * Wraps common widget steps in null checks and builds two composite widgets from the UiBuild
 * helpers. Hidden and Term return their argument, null included, so calls can be nested.
 * TermButton and ItemIcons do need an existing parent.
 */
#include "core/ui/Widgets.h"

#include "core/GameEnums.h"
#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace ui {

using engine::Color;
using engine::GameObject;

GameObject* FirstChild(GameObject* o) { return o && o->childCount() > 0 ? o->child(0) : nullptr; }

void Show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

GameObject* Hidden(GameObject* o) {
    if (o) o->setActive(false);
    return o;
}

void OnClick(GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

void SetText(GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(text);
}

GameObject* Term(GameObject* o, const std::string& term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
    return o;
}

void DestroyChildren(engine::World& w, GameObject* o) {
    // Counts down, so the indexes still to visit stay right even if destroy takes the child out of
    // the list at once. A null object starts the count at 0.
    for (size_t i = o ? o->childCount() : 0; i > 0; --i) w.destroy(o->child(i - 1));
}

GameObject* TermButton(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                       Color color, const std::string& term, int fontSize) {
    // The single space makes MakeButton create the "Text" child; with an empty label the next line
    // would find nothing to give the term to.
    engine::Button* b = MakeButton(parent, name, pos, size, color, " ", fontSize);
    Term(b->gameObject()->findChild("Text"), term);
    return b->gameObject();
}

GameObject* ItemIcons(GameObject* parent, engine::Vector2 pos, float size) {
    GameObject* icons = MakeRect(parent, "ItemIcon", pos, {size, size});
    static const Color kColors[5] = {Color::bytes(230, 190, 60), Color::bytes(90, 200, 230), Color::bytes(200, 90, 200),
                                     Color::bytes(120, 220, 120), Color::bytes(230, 120, 80)};
    // Icons are added in item code order, so the child index equals the code. Code 7 takes colour
    // 2.
    for (int c = 0; c < eItem_Count; ++c) {
        engine::Image* icon = MakeImage(icons, kItemCodeNames[c], {0, 0}, {size, size}, kColors[c % 5],
                                        std::string("5UI/Item/") + kItemCodeNames[c]);
        icon->raycastTarget = false;
        // All start hidden; the caller switches on the one it needs.
        icon->gameObject()->setActive(false);
    }
    return icons;
}

}  // namespace ui
