#pragma once
// The stamina screens as data: the pool views and the refill panel "StamiaPlusRoot".

#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

// A pool view: the count "StText", the countdown "StTimeText" (both empty) and the plus button
// "StPlusButton" that opens the refill panel; its icon is the pool's item code.
engine::GameObject* StaminaViewMake(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                    const std::string& itemCode);

// The exploration and competition views on the stage page, the world-boss view on the boss page
// (when the page is there and has none yet) and the refill panel.
void StaminaObjectsMake(engine::World& world);
