#pragma once
// Pieces for templates built in code: objects made detached, so the template builder hands the
// whole tree back before it joins a scene.

#include <memory>
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace ui {

// A detached screen-space canvas with its scaler (720 x 1280 reference, matching the width).
std::unique_ptr<engine::GameObject> MakeCanvasObject(engine::World& world, const std::string& name, int sortingOrder);

}  // namespace ui
