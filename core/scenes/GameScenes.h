#pragma once
// Registers the game's scenes with a world. The first scene, "LoginScene", holds the global
// manager; the sign-in screens join it later.

namespace engine {
class World;
}

void RegisterCoreScenes(engine::World& world);
