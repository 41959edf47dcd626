#pragma once
// Small steps the screens take on their widgets, each doing nothing when the object (or the
// component it needs) is missing, so a screen whose data lacks a piece still runs.

#include <functional>
#include <string>

#include "core/ui/UiBuild.h"

namespace ui {

engine::GameObject* FirstChild(engine::GameObject* o);
void Show(engine::GameObject* o, bool on);
// Hides `o` and hands it back, for building a widget that starts hidden in one line.
engine::GameObject* Hidden(engine::GameObject* o);
// Adds `fn` to the click of the object's button.
void OnClick(engine::GameObject* o, std::function<void()> fn);
void SetText(engine::GameObject* o, const std::string& text);
// Gives `o` a localised label showing `term`, and hands it back.
engine::GameObject* Term(engine::GameObject* o, const std::string& term);
// Destroys every child of `o`, last first.
void DestroyChildren(engine::World& world, engine::GameObject* o);

// A button whose "Text" child shows `term`.
engine::GameObject* TermButton(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                               engine::Vector2 size, engine::Color color, const std::string& term, int fontSize);

// "ItemIcon" under `parent`: one hidden image per item code, named like the code, in five
// rotating colours; the icons take no touches, so a tap goes to what they sit on.
engine::GameObject* ItemIcons(engine::GameObject* parent, engine::Vector2 pos, float size);

}  // namespace ui
