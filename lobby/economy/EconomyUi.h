#pragma once
// Small pieces the economy screens share: item icons named by item code, showing one of them,
// labels by term, and the buttons of the lobby's row of small buttons (quests, mail, attendance).

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace economy_ui {

// "ItemIcon" under `parent`: one hidden coloured square per item code, named like the code.
engine::GameObject* ItemIcons(engine::GameObject* parent, engine::Vector2 pos, float size);
// Shows the child of `icons` named `code` and hides the others.
void ShowIcon(engine::GameObject* icons, const std::string& code);
engine::GameObject* Term(engine::GameObject* o, const std::string& term);
void Show(engine::GameObject* o, bool on);
void SetText(engine::GameObject* o, const std::string& text);
engine::GameObject* FirstChild(engine::GameObject* o);
engine::GameObject* Hidden(engine::GameObject* o);
// Adds `fn` to the click of the object's button (nothing when it has none).
void OnClick(engine::GameObject* o, std::function<void()> fn);

// Button `i` of the lobby's button row "ETCGrid" (child 0 quests, 1 mail, 2 attendance, each
// with a "NoticeDot"), or nullptr.
engine::GameObject* EtcButton(engine::World& world, int i);
// Shows or hides the "NoticeDot" of button `i`.
void EtcNoticeDot(engine::World& world, int i, bool on);

}  // namespace economy_ui
