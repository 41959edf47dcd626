/*
 * Wraps lookups and component changes so that screens can fill their cells without testing each
 * object first. The helpers defined here accept a null object, and those that need a Button,
 * Graphic or Text also do nothing when it is absent. A path lookup through Child can therefore
 * feed any of the setters directly, and a misspelt path shows up as an unchanged widget, not as a
 * crash.
 */
#pragma once
// Small steps the world-boss and exploration screens share on their widgets.

#include <functional>
#include <string>

#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "lobby/progression/worldboss/WorldBossRules.h"

namespace boss_widgets {

using ui::DestroyChildren;
using ui::FirstChild;
using ui::OnClick;
using ui::SetText;
using ui::Show;

inline engine::GameObject* Child(engine::GameObject* o, const char* path) { return o ? o->find(path) : nullptr; }

inline void SetInteractable(engine::GameObject* o, bool on) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->setInteractable(on);
}

inline void SetColor(engine::GameObject* o, engine::Color c) {
    if (auto* g = o ? o->getComponent<engine::Graphic>() : nullptr) g->setColor(c);
}

inline void SetTerm(engine::GameObject* o, const std::string& term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}

inline void SetParam(engine::GameObject* o, const std::string& name, const std::string& value) {
    if (o) engine::LocalizedText::ensure(*o).setParameter(name, value);
}

inline void SetTermText(engine::GameObject* o, const world_boss::TermText& t) {
    if (!o) return;
    auto& label = engine::LocalizedText::ensure(*o);
    // Parameters go in before the term, so a reused cell doesn't get its new term while still
    // holding the previous row's values.
    label.setParameters(t.params);
    label.setTerm(t.term);
}

// A player's name: never read as markup, in the colour its tag names.
inline void NameLook(engine::GameObject* o, const std::string& colorTag) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) {
        t->richText = false;
        t->setColor(world_boss::ColorOfTag(colorTag));
    }
}

}  // namespace boss_widgets
