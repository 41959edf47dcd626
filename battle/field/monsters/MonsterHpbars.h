#pragma once
// Putting a monster's health bar over it: at spawn and in every frame.

namespace engine {
class GameObject;
class WidgetFollow;
}  // namespace engine

// `offset` is in screen pixels: the bar stays the same share of the screen above its monster
// whatever the screen's size.
void PlaceMonsterHpbar(engine::WidgetFollow& follow, engine::GameObject* bar, engine::GameObject* monsterRoot,
                       float offset);
