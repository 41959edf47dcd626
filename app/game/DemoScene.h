#pragma once
// A small scene for the driver and its tests: tapping "DemoButton" waits 2 game seconds (the
// scene runs at time scale 2) and then shows "DemoTarget".

namespace engine {
class World;
}

namespace demo {
void registerDemoScene(engine::World& world);
}
