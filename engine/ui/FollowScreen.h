#pragma once
// For widgets that follow actors (badges, health bars, damage numbers, flying icons): the point
// of `rectObject`'s space (usually the canvas or the parent of the follower) where a world point
// shows through the main camera. Set the follower's local position to it. nullopt without a main
// camera, when the point is behind the camera, or when the object is not under a canvas.
// `screenLift` moves the point on the screen first, in pixels (a bar held a fixed number of
// pixels above its actor), before it is turned into the canvas's units.

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class World;

std::optional<Vector2> worldToWidgetLocal(World& world, const GameObject& rectObject, Vector3 worldPoint,
                                          Vector2 screenLift = {});

}  // namespace engine
