#pragma once
// Small helpers the settings and nickname panels share: finding their parts, binding buttons,
// showing texts and the confirmation popup.

#include <functional>
#include <string>

#include "engine/localization/LocalizedText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

class MainScene;

namespace settings_ui {

inline engine::GameObject* FirstChild(engine::GameObject* o) {
    return o && o->childCount() > 0 ? o->child(0) : nullptr;
}
inline void Show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
inline void OnClick(engine::GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}
inline engine::Text* TextOf(engine::GameObject* o) { return o ? o->getComponent<engine::Text>() : nullptr; }
inline engine::Image* ImageOf(engine::GameObject* o) { return o ? o->getComponent<engine::Image>() : nullptr; }
inline void SetTerm(engine::GameObject* o, const std::string& term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}

// The settings panel (the first child of "SettingRoot").
engine::GameObject* Panel(MainScene& m);
// Line n of the account page's grid: 0 nickname, 1 account, 2 the link buttons.
engine::GameObject* AccountGridLine(MainScene& m, int n);
// Opens the confirmation popup with these terms on its text and its Yes label.
void ShowSettingNotice(MainScene& m, const std::string& subTerm, const std::string& yesTerm);

}  // namespace settings_ui
