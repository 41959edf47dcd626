#pragma once
// For widgets that follow actors (badges, health bars, damage numbers, flying icons): the point
// of `rectObject`'s space (usually the canvas or the parent of the follower) where a world point
// shows through the main camera. Set the follower's local position to it. nullopt without a main
// camera, when the point is behind the camera, or when the object is not under a canvas.
// `screenLift` moves the point on the screen first, in pixels (a bar held a fixed number of
// pixels above its actor), before it is turned into the canvas's units.

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class GameObject;
class World;

std::optional<Vector2> worldToWidgetLocal(World& world, const GameObject& rectObject, Vector3 worldPoint,
                                          Vector2 screenLift = {});

// The same for many followers in one pass (every health bar of a frame): the main camera, and
// the canvas above the rect object, are looked up once, and the points are the ones
// worldToWidgetLocal gives. Keep one for one pass only, in which nothing moves the camera, the
// rect objects or their canvases.
class WidgetFollow {
public:
    explicit WidgetFollow(World& world);
    std::optional<Vector2> toLocal(const GameObject& rectObject, Vector3 worldPoint, Vector2 screenLift = {});
    // The point on the screen through the main camera, z its depth (Camera::worldToScreenPoint);
    // nullopt without a main camera.
    std::optional<Vector3> toScreen(Vector3 worldPoint) const;
    // A screen point in the rect object's space (screenToLocalPoint).
    std::optional<Vector2> screenToLocal(const GameObject& rectObject, Vector2 screen);
    // True when this pass puts points into rectObject exactly as `earlier` put them into the
    // rect object it last served: the same camera view and the same canvas levels, to the bit.
    // A follower placed by the earlier pass whose actor has not moved is then already in place.
    bool mapsLike(const WidgetFollow& earlier, const GameObject& rectObject);

private:
    void prepare(const GameObject& rectObject);
    std::optional<Camera::ScreenView> view_;
    const GameObject* rect_ = nullptr;
    std::optional<ScreenToLocalMap> map_;
};

}  // namespace engine
