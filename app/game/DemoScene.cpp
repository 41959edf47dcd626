/*
 * Builds a scene in which clicking one object starts a routine that shows another after a delay.
 */
#include "DemoScene.h"

#include "engine/scene/World.h"

namespace demo {
namespace {

class DemoButton : public engine::Behaviour {
public:
    void onPointerClick(const engine::PointerEvent&) override { startRoutine(ShowLater()); }

private:
    engine::Routine ShowLater() {
        // At time scale 2 this wait takes 1 real second. The target is looked up afterwards, so no
        // pointer is held across it.
        co_await engine::wait::seconds(2);
        if (engine::GameObject* target = world().find("DemoTarget")) target->setActive(true);
    }
};

}  // namespace

void registerDemoScene(engine::World& world) {
    world.registerScene("DemoScene", [](engine::World& w, engine::Scene&) {
        w.time().timeScale = 2;
        engine::GameObject* button = w.createObject("DemoButton");
        button->addComponent<DemoButton>();
        engine::GameObject* target = w.createObject("DemoTarget");
        target->setActive(false);
    });
}

}  // namespace demo
