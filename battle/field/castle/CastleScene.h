#pragma once
// The castle's scene objects: its health display over the castle, the "Tower" layer the castle
// stands on, the fade image and a small result panel the stage end shows.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace battle_layers {
constexpr int Tower = 9;
}

void BuildCastleObjects(engine::World& world, engine::GameObject* canvas, engine::GameObject* canvas2);
