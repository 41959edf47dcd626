#pragma once
// Registers the game's core scenes with a world: "LoginScene" (it holds the global manager and the
// sign-in) and "LoadingScene", and the templates every scene uses (fade
// canvas, notices, loading overlay, review request).

namespace engine {
class World;
}

void RegisterCoreTemplates();
void RegisterCoreScenes(engine::World& world);
