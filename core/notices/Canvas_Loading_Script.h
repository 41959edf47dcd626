#pragma once
// The spinner of a loading indicator: once its object starts it turns clockwise, half a turn every
// 0.5 s, for as long as it lives.
//
// The loading overlay a scene shows while it waits for the server is child 0 of its
// "Canvas_Loading" (template "0Function/Canvas_Loading"); the spinner sits inside it.
//
//   if (engine::GameObject* overlay = Canvas_Loading_Script::Overlay(world())) overlay->setActive(true);

#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class World;
}

class Canvas_Loading_Script : public engine::Behaviour {
public:
    void start() override;

    // Child 0 of the current scene's "Canvas_Loading", or nullptr when the scene has none.
    static engine::GameObject* Overlay(engine::World& world);
};
