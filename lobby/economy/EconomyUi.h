#pragma once
// Small pieces the economy screens share: showing one item icon of a set, and the buttons of
// the lobby's row of small buttons (quests, mail, attendance).

#include <string>

#include "core/ui/Widgets.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace economy_ui {

// The widget steps every screen shares, under the names the economy screens call them by.
using ui::FirstChild;
using ui::Hidden;
using ui::ItemIcons;
using ui::OnClick;
using ui::SetText;
using ui::Show;
using ui::Term;
using ui::TermButton;

// Shows the child of `icons` named `code` and hides the others.
void ShowIcon(engine::GameObject* icons, const std::string& code);

// Button `i` of the lobby's button row "ETCGrid" (child 0 quests, 1 mail, 2 attendance, each
// with a "NoticeDot"), or nullptr.
engine::GameObject* EtcButton(engine::World& world, int i);
// Shows or hides the "NoticeDot" of button `i`.
void EtcNoticeDot(engine::World& world, int i, bool on);

}  // namespace economy_ui
