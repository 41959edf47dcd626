/*
 * Helpers that accept null: a look-up on a null object gives null, and the setters skip an object
 * that is null or lacks the needed component. Calls can therefore be nested without checks, as in
 * SetText(Child(o, path), text). The price is silence, since a missing target leaves no trace
 * here. Columns stands apart and gathers saved values for the server.
 */
#pragma once
// Small look-ups the shop and the draws share: texts, buttons and pictures found by name, and the
// server columns of saved fields.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace shop_ui {

inline engine::GameObject* Child(engine::GameObject* o, const char* path) { return o ? o->find(path) : nullptr; }
inline engine::GameObject* FirstChild(engine::GameObject* o) { return o && o->childCount() > 0 ? o->child(0) : nullptr; }
inline void Show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
inline void ShowChildren(engine::GameObject* o, bool on) {
    // The null test is part of the loop condition, so it comes before childCount is read. Only
    // direct children are switched.
    for (size_t i = 0; o && i < o->childCount(); ++i) o->child(i)->setActive(on);
}
inline engine::Text* TextOf(engine::GameObject* o) { return o ? o->getComponent<engine::Text>() : nullptr; }
inline void SetText(engine::GameObject* o, const std::string& text) {
    if (engine::Text* t = TextOf(o)) t->setText(text);
}
inline void SetColor(engine::GameObject* o, engine::Color c) {
    if (engine::Text* t = TextOf(o)) t->setColor(c);
}
inline void SetTerm(engine::GameObject* o, const std::string& term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}
inline void SetTag(engine::GameObject* o, const std::string& value) {
    if (o) engine::LocalizedText::ensure(*o).setParameter("TAG", value);
}
inline engine::Button* ButtonOf(engine::GameObject* o) { return o ? o->getComponent<engine::Button>() : nullptr; }
inline void SetInteractable(engine::GameObject* o, bool on) {
    if (engine::Button* b = ButtonOf(o)) b->setInteractable(on);
}
template <class F>
void OnClick(engine::GameObject* o, F fn) {
    // Adds to the handlers already present, so wiring the same button twice makes both run.
    if (engine::Button* b = ButtonOf(o)) b->onClick.add(std::move(fn));
}
inline void SetSprite(engine::GameObject* o, const std::string& path) {
    if (auto* image = o ? o->getComponent<engine::Image>() : nullptr) image->setSprite(path);
}
inline void SetImageColor(engine::GameObject* o, engine::Color c) {
    if (auto* image = o ? o->getComponent<engine::Image>() : nullptr) image->setColor(c);
}

// The saved fields of these keys as server columns, in this order.
inline nlohmann::ordered_json Columns(const Singleton& s, const std::vector<std::string>& keys,
                                      nlohmann::ordered_json param = nlohmann::ordered_json::object()) {
    // param is a copy, so the caller's object stays unchanged. A key already in it is overwritten,
    // and a key with no saved value is still written, as null.
    for (const std::string& key : keys) param[key] = SavedFields::getJson(s, key).value_or(nlohmann::json());
    return param;
}

}  // namespace shop_ui
