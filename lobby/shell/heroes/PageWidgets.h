#pragma once
// Small steps the collection pages take on their widgets, each doing nothing when the object or
// its widget is missing (a page built without a part keeps working, as the lobby's other pages do).

#include <functional>
#include <string>

#include "engine/localization/LocalizedText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace page {

inline engine::GameObject* Child(engine::GameObject* o, size_t i) {
    return o && i < o->childCount() ? o->child(i) : nullptr;
}

inline engine::GameObject* Find(engine::GameObject* o, const std::string& path) { return o ? o->find(path) : nullptr; }

inline void Show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

inline bool Shown(engine::GameObject* o) { return o && o->activeSelf(); }

inline void OnClick(engine::GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

inline void SetInteractable(engine::GameObject* o, bool on) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->setInteractable(on);
}

// Plain text: any term the label showed before is dropped, so a language change keeps it.
inline void SetText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* l = o->getComponent<engine::LocalizedText>()) {
        l->setTerm("");
        l->clearParameters();
    }
    if (auto* t = o->getComponent<engine::Text>()) t->setText(text);
}

inline engine::LocalizedText* SetTerm(engine::GameObject* o, const std::string& term) {
    if (!o) return nullptr;
    auto& l = engine::LocalizedText::ensure(*o);
    l.clearParameters();
    l.setTerm(term);
    return &l;
}

inline std::string TextOf(engine::GameObject* o) {
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string();
}

inline void SetColor(engine::GameObject* o, engine::Color c) {
    if (auto* g = o ? o->getComponent<engine::Graphic>() : nullptr) g->setColor(c);
}

inline void SetAlpha(engine::GameObject* o, float a) {
    if (auto* g = o ? o->getComponent<engine::Graphic>() : nullptr) g->setAlpha(a);
}

inline void SetSprite(engine::GameObject* o, const std::string& path) {
    if (auto* i = o ? o->getComponent<engine::Image>() : nullptr) i->setSprite(path);
}

inline void SetFill(engine::GameObject* o, float f) {
    if (auto* i = o ? o->getComponent<engine::Image>() : nullptr) i->setFillAmount(f);
}

inline void SetLocalY(engine::GameObject* o, float y) {
    if (!o) return;
    engine::Vector3 p = o->localPosition();
    o->setLocalPosition({p.x, y, p.z});
}

inline void SetLocalX(engine::GameObject* o, float x) {
    if (!o) return;
    engine::Vector3 p = o->localPosition();
    o->setLocalPosition({x, p.y, p.z});
}

}  // namespace page
