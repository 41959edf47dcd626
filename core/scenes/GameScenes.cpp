#include "core/scenes/GameScenes.h"

#include "core/Singleton.h"
#include "engine/scene/World.h"

void RegisterCoreScenes(engine::World& world) {
    world.registerScene("LoginScene", [](engine::World& w, engine::Scene&) {
        // The manager keeps itself across scene loads; a copy made by a later load of this scene
        // removes itself and leaves the first one untouched.
        w.createObject("Singleton")->addComponent<Singleton>();
    });
}
