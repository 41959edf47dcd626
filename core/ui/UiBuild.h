#pragma once
// Small helpers for screens built in code: a widget object is a rect transform plus, as asked,
// an image, a label or a button. Positions are the pivot's offset from the parent's pivot, in
// canvas units (the canvases use a 720 x 1280 reference resolution).

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

namespace ui {

// Makes `o` a screen-space canvas drawn at `sortingOrder`, with the scaler to the reference
// resolution (matching the width).
void AddCanvas(engine::GameObject* o, int sortingOrder);
// A screen-space canvas with its scaler.
engine::GameObject* MakeCanvas(engine::World& world, const std::string& name, int sortingOrder);
// An empty rect (a root or a group).
engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                             engine::Vector2 size);
// A rect that stretches over its whole parent.
engine::GameObject* MakeFullRect(engine::GameObject* parent, const std::string& name);
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                         engine::Vector2 size, engine::Color color, const std::string& sprite = "");
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                       engine::Vector2 size, const std::string& text, int fontSize,
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                       engine::Color color = engine::Color::white());
// An image with a button; `label` adds a "Text" child when not empty.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                           engine::Vector2 size, engine::Color color, const std::string& label = "",
                           int fontSize = 26);

}  // namespace ui
